// layering_check <source-root> <libraries.manifest> [options]: fails when an
// include or a declared dependency breaks the layering, or a library's README
// does not match its declaration (tools/layering/Layering/Layering.h).
//   --stamp <file>   the build's check step: prints only the problems (the
//                    READMEs left to the ctest), and on success writes
//                    <file>, the step's output
//   --cache <file>   keeps the includes of unchanged files between runs
//   --table          prints the libraries table of docs/architecture.md
//   --public         prints every library's public headers
//   --check-table <doc>
//                    fails when the table in <doc> is not the one --table
//                    prints (scripts/libraries-table writes it)
//   --diagram        prints the layer diagram of docs/architecture.md
//   --check-diagram <doc>
//                    fails when the diagram in <doc> is not the one
//                    --diagram prints (scripts/libraries-table writes it)
//   --back-up-arrows <folder>
//                    prints the arrows between the top folders under
//                    <folder> (each folder right under it) that run back up,
//                    and their count: an arrow from A to B (a library of A
//                    names one of B in its DEPS) runs back up when a library
//                    of B lies above that library of A, so that B is both
//                    below and above A (tools/layering/Layering/README.md)
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/layering/Layering/Layering.h"

namespace
{
// A generated part of a document: the lines it sits between and its name.
struct Section
{
    const char* begin;
    const char* end;
    const char* what;
};
const Section kTable = {"<!-- The libraries table: scripts/libraries-table writes it from the manifest and the READMEs. -->",
                        "<!-- End of the libraries table. -->", "libraries table"};
const Section kDiagram = {"<!-- The layer diagram: scripts/libraries-table writes it from the manifest. -->",
                          "<!-- End of the layer diagram. -->", "layer diagram"};

int CheckSection(const Section& section, const std::string& text, const std::string& doc)
{
    std::ifstream in(doc);
    std::stringstream content;
    content << in.rdbuf();
    const std::string s = content.str();
    size_t begin = s.find(section.begin);
    size_t end = s.find(section.end);
    if (!in || begin == std::string::npos || end == std::string::npos || end < begin)
    {
        std::cerr << "layering: " << doc << " has no " << section.what << " between \"" << section.begin
                  << "\" and \"" << section.end << "\"\n";
        return 1;
    }
    begin = s.find('\n', begin) + 1;
    if (s.substr(begin, end - begin) != text)
    {
        std::cerr << "layering: the " << section.what << " in " << doc
                  << " is out of date; run scripts/libraries-table to write it again\n";
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: layering_check <source-root> <libraries.manifest> [--stamp <file>] [--cache <file>] "
                     "[--table | --check-table <doc> | --diagram | --check-diagram <doc> | --public | "
                     "--back-up-arrows <folder>]\n";
        return 2;
    }
    std::string stamp, cachePath, checkTable, checkDiagram, arrowsRoot;
    bool table = false, diagram = false, publics = false;
    for (int i = 3; i < argc; ++i)
    {
        std::string a = argv[i];
        if ((a == "--stamp" || a == "--cache" || a == "--check-table" || a == "--check-diagram") && i + 1 < argc)
            (a == "--stamp" ? stamp : a == "--cache" ? cachePath : a == "--check-table" ? checkTable : checkDiagram) =
                argv[++i];
        else if (a == "--back-up-arrows" && i + 1 < argc)
            arrowsRoot = argv[++i];
        else if (a == "--table")
            table = true;
        else if (a == "--diagram")
            diagram = true;
        else if (a == "--public")
            publics = true;
        else
        {
            std::cerr << "layering: unknown argument " << a << "\n";
            return 2;
        }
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
    if (publics)
    {
        std::cout << layering::PublicHeaders(manifest);
        return 0;
    }
    if (!arrowsRoot.empty())
    {
        while (arrowsRoot.size() > 1 && arrowsRoot.back() == '/')
            arrowsRoot.pop_back();
        int arrows = 0;
        const std::vector<layering::FolderArrow> back = layering::BackUpArrows(manifest, arrowsRoot, arrows);
        for (const layering::FolderArrow& arrow : back)
        {
            std::cout << arrow.from << " -> " << arrow.to << ":";
            const char* separator = " ";
            for (const layering::FolderArrow::Use& use : arrow.uses)
            {
                std::cout << separator << use.user << " uses " << use.used << " (" << use.above << " above it)";
                separator = "; ";
            }
            std::cout << "\n";
        }
        std::cout << "layering: " << back.size() << " of the " << arrows << " arrows between the top folders under "
                  << arrowsRoot << " run back up\n";
        return 0;
    }
    if (table || !checkTable.empty())
    {
        std::string t = layering::LibrariesTable(manifest, argv[1]);
        if (table)
        {
            std::cout << kTable.begin << "\n" << t << kTable.end << "\n";
            return 0;
        }
        return CheckSection(kTable, t, checkTable);
    }
    if (diagram || !checkDiagram.empty())
    {
        std::string d = layering::LayerDiagram(manifest);
        if (diagram)
        {
            std::cout << kDiagram.begin << "\n" << d << kDiagram.end << "\n";
            return 0;
        }
        return CheckSection(kDiagram, d, checkDiagram);
    }

    layering::IncludeCache cache;
    if (!cachePath.empty())
    {
        // Cached scans hold only while the scanner is the same build.
        std::error_code ec;
        auto built = std::filesystem::last_write_time("/proc/self/exe", ec);
        cache.Load(cachePath, std::to_string(ec ? 0 : built.time_since_epoch().count()));
    }
    layering::Report report = layering::Check(manifest, argv[1], layering::GameRules(), cachePath.empty() ? nullptr : &cache);
    // The READMEs are the ctest's to check: a build does not wait on prose.
    if (stamp.empty())
    {
        std::vector<layering::Problem> readmes = layering::CheckReadmes(manifest, argv[1]);
        report.problems.insert(report.problems.end(), readmes.begin(), readmes.end());
    }
    if (!cachePath.empty() && !cache.Save(cachePath))
        std::cerr << "layering: cannot write " << cachePath << "\n";
    for (const layering::Problem& p : report.problems)
        std::cout << layering::Format(p) << "\n";
    if (!stamp.empty())
    {
        if (!report.problems.empty())
        {
            std::cout << "layering: " << report.problems.size()
                      << " problems (tools/layering checks the includes against cmake/Libraries.cmake)\n";
            return 1;
        }
        std::ofstream touch(stamp, std::ios::trunc);
        touch << "checked\n";
        return touch ? 0 : 2;
    }
    std::cout << "layering: " << report.files << " files, " << report.includes << " includes, "
              << manifest.targets.size() << " targets, " << report.nestedFolders
              << " folders inside another target's folder: " << report.problems.size() << " problems\n";
    std::string chain;
    for (const std::string& name : report.longestChain)
        chain += (chain.empty() ? "" : " -> ") + name;
    std::cout << "layering: depth " << report.longestChain.size() << " over " << report.libraries
              << " libraries, the longest chain " << chain << "\n";
    return report.problems.empty() ? 0 : 1;
}
