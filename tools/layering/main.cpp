// layering_check <source-root> <libraries.manifest>: fails when an include or
// a declared dependency breaks the layering (tools/layering/Layering/Layering.h).
#include <fstream>
#include <iostream>

#include "tools/layering/Layering/Layering.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: layering_check <source-root> <libraries.manifest>\n";
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in)
    {
        std::cerr << "layering: cannot read " << argv[2] << " (configure writes it)\n";
        return 2;
    }
    layering::Manifest manifest;
    std::vector<std::string> errors;
    if (!layering::ParseManifest(in, manifest, errors))
    {
        for (const std::string& e : errors)
            std::cerr << "layering: " << e << "\n";
        return 2;
    }
    layering::Report report = layering::Check(manifest, argv[1]);
    for (const layering::Problem& p : report.problems)
        std::cout << layering::Format(p) << "\n";
    std::cout << "layering: " << report.files << " files, " << report.includes << " includes, "
              << manifest.targets.size() << " targets: " << report.problems.size() << " problems\n";
    return report.problems.empty() ? 0 : 1;
}
