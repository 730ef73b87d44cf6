/*
 * Checks a source tree against a manifest of its build targets and turns the same manifest into
 * documentation. ParseManifest fills the Manifest that the later steps read: Check follows the
 * includes of each owned file to the target owning the included file and compares that with the
 * declared DEPS, while CheckReadmes compares READMEs with the declarations. The source scanners
 * work line by line on what CodeOfLine leaves of a line, so they share its view of comments and
 * quoted text. Script class rules need two steps before the scan: ClassShapes::Collect gathers
 * class bodies, then Settle works out which plain structs hold script pointers. Findings are
 * returned as data, and Format makes one into a line of text.
 */
#include "tools/layering/Layering/Layering.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

namespace layering
{
namespace fs = std::filesystem;

namespace
{
bool StartsWith(const std::string& s, const std::string& prefix)
{
    // compare() cuts the count down to what `s` has, so a string shorter than the prefix compares
    // unequal and needs no length test.
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& s, const std::string& suffix)
{
    // The length test has to come first: with a longer suffix the subtraction would wrap round and
    // compare() would throw for a position past the end.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Lower(std::string s)
{
    // The cast keeps bytes above 0x7F from reaching tolower as negative values, for which it is
    // undefined where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The set hands its names over sorted, so a message built from them reads the same from run to
// run.
std::string Join(const std::set<std::string>& names, const std::string& separator)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : separator) + n;
    return out;
}

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Only a library's *Tests.cpp files form its test executable (cmake/Ludra.cmake).
bool IsTestFile(const Target& owner, const std::string& path)
{
    return owner.kind == "library" && EndsWith(path, "Tests.cpp");
}

// The benchmarks and the test-support headers declare no dependencies: they
// may use the public headers of every library, and the test-only headers.
bool IsOpenKind(const Target& target)
{
    return target.kind == "bench" || target.kind == "support";
}

// The added slash keeps a folder from claiming its neighbours: "Runtime/Math" covers
// "Runtime/Math/Rect.h" but not "Runtime/MathExtra/Rect.h". The folder's own path is not under
// itself.
bool IsUnder(const std::string& path, const std::string& folder)
{
    return StartsWith(path, folder + "/");
}

// Whether a dependency or include names one of the outside libraries game code
// may use: any "::"- or "/"-separated part of the name starts with one of them.
bool IsGameOutsideLibrary(const GameRules& rules, const std::string& name)
{
    // Name and prefixes are both lower-cased, so the match ignores case: "RapidJSON::RapidJSON"
    // gives the parts "rapidjson" and "rapidjson", and a listed "rapidjson" or "RapidJSON" fits
    // either.
    std::string lower = Lower(name);
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= lower.size())
    {
        size_t end = lower.find_first_of(":/", start);
        if (end == std::string::npos)
            end = lower.size();
        // The two colons of "::" have an empty piece between them, which is dropped here; kept, it
        // would be one more part to compare for nothing.
        if (end > start)
            parts.push_back(lower.substr(start, end - start));
        // When no separator is left, `end` is the size and this puts `start` one past it, which
        // ends the loop.
        start = end + 1;
    }
    for (const std::string& part : parts)
        for (const std::string& prefix : rules.outsideLibraries)
            if (StartsWith(part, Lower(prefix)))
                return true;
    return false;
}

// The tree path a file at `path` (any form) has, or "" outside the tree.
std::string TreePath(const fs::path& root, const fs::path& path)
{
    // The comparison is made on the text of the paths alone, without the disk, so links are not
    // followed. With the root "/t", "/t/a/../b.h" becomes "b.h", while "/x/b.h" becomes "../x/b.h"
    // and is refused. An empty result means that no relative path can be formed, as between an
    // absolute and a relative one.
    fs::path rel = path.lexically_normal().lexically_relative(root.lexically_normal());
    if (rel.empty() || *rel.begin() == "..")
        return "";
    return rel.generic_string();
}

bool IsFile(const fs::path& p)
{
    // The overload with an error code answers false for a missing or unreachable path, where the
    // other would throw and end the whole check.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Where an include leads inside the tree: quoted ones from the top of the tree
// first, then from the including file's folder; bracketed ones from the top
// of the tree only (the tree's root is every target's include path). "" when
// the include is not a file of the tree.
std::string Resolve(const fs::path& root, const std::string& file, const Include& inc)
{
    if (inc.path.empty())
        return "";
    // The order is the precedence: a file found from the top of the tree hides one of the same
    // name beside the including file.
    std::vector<fs::path> candidates = {root / inc.path};
    if (!inc.angled)
        candidates.push_back(root / fs::path(file).parent_path() / inc.path);
    for (const fs::path& c : candidates)
        if (IsFile(c))
        {
            // A candidate can exist and still lie outside the tree, reached through "../"; it then
            // yields "" and the next candidate gets its turn.
            std::string tree = TreePath(root, c);
            if (!tree.empty())
                return tree;
        }
    return "";
}

// Whether the quote at `i` separates digits (1'000'000, 0xFF'FF) rather than
// opening a character literal: the word it stands in starts with a digit.
bool IsDigitSeparator(const std::string& line, size_t i)
{
    // Walks back over letters, digits and earlier quotes to the start of the word. From the second
    // quote of 1'000'000 it reaches the '1', so the quote separates digits; in L'a' it reaches the
    // 'L', so the quote opens a literal. A quote with no word before it leaves `start` at `i` and
    // is no separator.
    size_t start = i;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '\''))
        --start;
    return start < i && std::isdigit(static_cast<unsigned char>(line[start]));
}

using Graph = std::map<std::string, std::set<std::string>>;

// One cycle per strongly connected component of more than one target, each
// written "a -> b -> ... -> a" from the component's first name.
std::vector<std::string> Cycles(const Graph& graph)
{
    // Tarjan's algorithm: `index` is the order in which targets are first visited, `low` the
    // smallest index known to be reachable from a target through targets still on the stack.
    // Targets stay on the stack until their component is complete.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::set<std::string>> components;
    int counter = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack.insert(v);
        auto it = graph.find(v);
        if (it != graph.end())
            for (const std::string& w : it->second)
            {
                // An unvisited neighbour is walked first and passes its `low` up; one still on the
                // stack lends its index. A visited neighbour off the stack belongs to a finished
                // component and must not lower `low`, or separate components would run together.
                if (!index.count(w))
                {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                }
                else if (onStack.count(w))
                    low[v] = std::min(low[v], index[w]);
            }
        // `v` is the first visited target of its component, and everything above it on the stack
        // belongs to it. With a -> b -> a, a has index 0 and b index 1; b's `low` drops to 0, so b
        // closes nothing, and at a both are popped as one component.
        if (low[v] == index[v])
        {
            std::set<std::string> component;
            std::string w;
            do
            {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                component.insert(w);
            } while (w != v);
            // A component of one target is a cycle just when the target names itself, which the
            // size alone would not show.
            bool selfLoop = it != graph.end() && it->second.count(v);
            if (component.size() > 1 || selfLoop)
                components.push_back(component);
        }
    };
    // A walk covers what its starting target reaches, so each target still without an index starts
    // another.
    for (const auto& [v, edges] : graph)
        if (!index.count(v))
            visit(v);

    std::vector<std::string> cycles;
    for (const std::set<std::string>& component : components)
    {
        // Shortest way from the first name back to itself inside the component.
        const std::string& start = *component.begin();
        // `from` maps a target to the one it was first reached from. The start gets an entry only
        // when an edge leads back to it, and that closes the search.
        std::map<std::string, std::string> from;
        std::vector<std::string> queue = {start};
        bool closed = false;
        // Breadth first, so the first way back found has the fewest steps. graph.at cannot throw
        // here: a member of a cycle has an edge out of it and is therefore a key of the graph.
        for (size_t i = 0; i < queue.size() && !closed; ++i)
            for (const std::string& w : graph.at(queue[i]))
            {
                // Edges that leave the component cannot be part of the cycle and would only
                // lengthen the search.
                if (!component.count(w))
                    continue;
                if (w == start)
                {
                    from[start] = queue[i];
                    closed = true;
                    break;
                }
                if (!from.count(w))
                {
                    from[w] = queue[i];
                    queue.push_back(w);
                }
            }
        // The way is read from its end backwards and its middle then turned round. For a -> b -> c
        // -> a, `from` gives a, c, b, a, and the reversal makes it a, b, c, a. A target naming
        // itself has itself in `from`, so the loop does not run and the text is "a -> a".
        std::vector<std::string> path = {start};
        for (std::string v = from[start]; v != start; v = from[v])
            path.push_back(v);
        path.push_back(start);
        std::reverse(path.begin() + 1, path.end() - 1);
        std::string text;
        for (const std::string& v : path)
            text += (text.empty() ? "" : " -> ") + v;
        cycles.push_back(text);
    }
    return cycles;
}
}  // namespace

// Works in two passes. Target lines take effect as they are read; the others wait until the end of
// the input, so a line may name a target declared further down. The answer is whether `errors` is
// empty, so entries the caller left in it count as failure too.
bool ParseManifest(std::istream& in, Manifest& manifest, std::vector<std::string>& errors)
{
    std::string line;
    int number = 0;
    std::vector<std::pair<int, std::vector<std::string>>> later;
    while (std::getline(in, line))
    {
        ++number;
        std::istringstream words(line);
        std::vector<std::string> w;
        // Words are split at white space and counted below, so a path containing a blank gives one
        // word too many and its line is reported as unreadable.
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty() || w[0][0] == '#')
            continue;
        if (w[0] == "target" && w.size() == 3 &&
            (w[2] == "library" || w[2] == "tool" || w[2] == "bench" || w[2] == "support"))
        {
            // The lookup creates the target, and a still empty name marks the first declaration.
            // Declared twice, a target stands once in `order` and keeps the later kind.
            Target& t = manifest.targets[w[1]];
            if (t.name.empty())
                manifest.order.push_back(w[1]);
            t.name = w[1];
            t.kind = w[2];
        }
        else if (w[0] == "game" && w.size() == 2)
            later.push_back({number, w});
        else if ((w[0] == "folder" || w[0] == "dep" || w[0] == "testdep" || w[0] == "public" || w[0] == "file" ||
                  w[0] == "generated") &&
                 w.size() == 3)
            later.push_back({number, w});
        else
            errors.push_back("manifest line " + std::to_string(number) + ": cannot read \"" + line + "\"");
    }
    // The names on the right of "dep" and "testdep" are stored as they stand, since they may be
    // outside libraries; Check tells those from targets.
    for (const auto& [n, w] : later)
    {
        auto it = manifest.targets.find(w[1]);
        if (it == manifest.targets.end())
        {
            errors.push_back("manifest line " + std::to_string(n) + ": " + w[1] + " is not a declared target");
            // Without this the line would go on with an iterator that points at no target.
            continue;
        }
        Target& t = it->second;
        if (w[0] == "game")
            manifest.game.insert(w[1]);
        else if (w[0] == "folder")
            t.folders.push_back(w[2]);
        else if (w[0] == "dep")
            t.deps.push_back(w[2]);
        else if (w[0] == "testdep")
            t.testDeps.push_back(w[2]);
        else if (w[0] == "public")
            t.publics.push_back(w[2]);
        else if (w[0] == "generated")
        {
            // emplace keeps the first owner and reports a second claim, even one by the same
            // target. Owned and generated files have a map each, so duplicates are found within
            // one kind.
            if (!manifest.generated.emplace(w[2], w[1]).second)
                errors.push_back("manifest line " + std::to_string(n) + ": " + w[2] + " has two owners");
        }
        else if (!manifest.owners.emplace(w[2], w[1]).second)
            errors.push_back("manifest line " + std::to_string(n) + ": " + w[2] + " has two owners");
    }
    return errors.empty();
}

namespace
{
// The text of a line outside /* */ comments (`inComment` carries an open one
// over lines), up to a // comment. Quoted text stays whole, so that "//" or
// "/*" inside it stays text, or is blanked when `blankQuoted`.
std::string CodeOfLine(const std::string& line, bool& inComment, bool blankQuoted)
{
    // Goes through the line once, with `i` on the next character to judge. The order of the tests
    // matters: an open comment swallows everything else, and comment signs are looked for before
    // quotes.
    std::string code;
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (inComment)
        {
            if (line.compare(i, 2, "*/") == 0)
            {
                inComment = false;
                // Steps over the '*'; the loop's own step then passes the '/'.
                ++i;
            }
            continue;
        }
        if (line.compare(i, 2, "/*") == 0)
        {
            inComment = true;
            ++i;
            code += ' ';
            continue;
        }
        if (line.compare(i, 2, "//") == 0)
            break;
        // Taken for an opening quote, the one in 1'000 would swallow the code after it up to the
        // next quote or the end of the line.
        if (line[i] == '\'' && IsDigitSeparator(line, i))
        {
            code += line[i];
            continue;
        }
        if (line[i] == '"' || line[i] == '\'')
        {
            char quote = line[i];
            size_t end = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // text. For a quote that does not close, `end` reaches or passes the end of the line;
            // substr cuts the length down, and the outer loop then stops.
            while (end < line.size() && line[end] != quote)
                end += line[end] == '\\' ? 2 : 1;
            // Blanked text keeps its pair of quotes, so "a{b" becomes an empty literal: the brace
            // count and the word searches see nothing of the content, yet a literal still stands
            // in its place.
            code += blankQuoted ? std::string(1, quote) + std::string(1, quote) : line.substr(i, end - i + 1);
            i = end;
            continue;
        }
        code += line[i];
    }
    return code;
}
}  // namespace

namespace
{
bool IsNameChar(char c)
{
    // These are the characters that make up one word for the scanners. A ':' or '<' ends a word,
    // so a scope or template arguments can stand next to a name without hiding it.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// "new", an optional placement, a type (names, scopes, template arguments,
// pointers), then the bound. Scanned by hand: a regular expression costs the
// checker, which every build waits for, most of its compile time.
bool HasArrayNew(const std::string& code)
{
    const size_t n = code.size();
    // Each "new" on the line is tried in turn; one that fails a test moves on to the next, so
    // "renew(new int[4])" is still found by its second one.
    for (size_t at = code.find("new"); at != std::string::npos; at = code.find("new", at + 1))
    {
        if (at > 0 && IsNameChar(code[at - 1]))
            continue;
        // After the word there has to be white space or a placement's parenthesis. "newSize" has
        // neither and is dropped below, while "new(buffer) int[4]" goes on behind its ')'.
        size_t i = at + 3;
        while (i < n && IsSpace(code[i]))
            ++i;
        if (i < n && code[i] == '(')
        {
            size_t close = code.find_first_of("()", i + 1);
            if (close == std::string::npos || code[close] != ')')
                continue;
            i = close + 1;
            while (i < n && IsSpace(code[i]))
                ++i;
        }
        else if (i == at + 3)
            continue;
        // A type begins with a letter or an underscore. This turns away "operator new [](", where
        // the bracket follows the word directly.
        if (i >= n || !(std::isalpha(static_cast<unsigned char>(code[i])) || code[i] == '_'))
            continue;
        // Takes the type's words and scopes, then its stars, and the next character decides. In
        // "new Unit*[8]" the first loop stops at the star, the second passes it and '[' makes it
        // an array. "new Unit(a[0])" stops at '(' and is none.
        while (i < n && (IsNameChar(code[i]) || code[i] == ':' || code[i] == '<' || code[i] == '>' || code[i] == ',' ||
                         code[i] == ' '))
            ++i;
        while (i < n && (IsSpace(code[i]) || code[i] == '*' || code[i] == '&'))
            ++i;
        if (i < n && code[i] == '[')
            return true;
    }
    return false;
}
}  // namespace

// Gives line numbers counted from 1, a line once however many it contains. `inComment` lives
// outside the loop so that a block comment hides all the lines it spans.
std::vector<int> ScanArrayNews(std::istream& in)
{
    std::vector<int> lines;
    std::string line;
    int number = 0;
    bool inComment = false;
    while (std::getline(in, line))
    {
        ++number;
        // Quoted text is blanked, so a message that speaks of "new int[" does not count as one.
        if (HasArrayNew(CodeOfLine(line, inComment, true)))
            lines.push_back(number);
    }
    return lines;
}

namespace
{
bool HasWord(const std::string& code, const std::string& word)
{
    // Moves on by one character after a miss, so a later whole word on the line is still found
    // behind an occurrence inside a longer one.
    for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1))
    {
        const size_t end = at + word.size();
        // Both neighbours have to be something other than a name character. "std::map" is found in
        // "std::map<int, int>" and in "::std::map", but not in "std::map_view". A word at either
        // end of the line has no neighbour there and counts.
        if ((at == 0 || !IsNameChar(code[at - 1])) && (end >= code.size() || !IsNameChar(code[end])))
            return true;
    }
    return false;
}

// Lets the cast checks compare one spelling: "T * *" and "T**" both become "T**", while "T*
// const*" becomes "T*const*" and does not end in two stars.
std::string WithoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (!IsSpace(c))
            out += c;
    return out;
}

// The text between an opening '<' or '(' at `open` and its closing partner,
// or npos when it does not close on the line.
size_t Closing(const std::string& code, size_t open)
{
    // `open` must be the index of a '<' or '(' and the answer is the index of its partner. In
    // "List<Map<int>>" from index 4 the depth goes 1, 2 at the inner '<', 1 at the first '>' and 0
    // at index 13, which is returned.
    const char opener = code[open], closer = opener == '<' ? '>' : ')';
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i)
    {
        if (code[i] == opener)
            ++depth;
        else if (code[i] == closer && --depth == 0)
            return i;
    }
    return std::string::npos;
}

// A cast whose type is a pointer to a pointer: "reinterpret_cast<T**>",
// "static_cast<T* const*>", "(T**)".
bool HasPointerToPointerCast(const std::string& code)
{
    for (size_t at = code.find("_cast<"); at != std::string::npos; at = code.find("_cast<", at + 1))
    {
        // The '<' is the sixth character of "_cast<", hence the 5. Searching for this ending
        // covers static_cast, reinterpret_cast, const_cast and dynamic_cast alike.
        const size_t open = at + 5, close = Closing(code, open);
        if (close == std::string::npos)
            continue;
        // "T* const*" points at a pointer that cannot be stored through.
        const std::string type = WithoutSpaces(code.substr(open + 1, close - open - 1));
        if (EndsWith(type, "**"))
            return true;
    }
    // The second pass is for casts in C style, where any parenthesis on the line might be one; the
    // tests below narrow them down.
    for (size_t open = code.find('('); open != std::string::npos; open = code.find('(', open + 1))
    {
        const size_t close = Closing(code, open);
        if (close == std::string::npos)
            continue;
        const std::string type = WithoutSpaces(code.substr(open + 1, close - open - 1));
        const size_t stars = type.find("**");
        // The two stars have to end the text and have something before them. "(T** p)", a
        // parameter, has a name after them, and "(**p)", a dereference, has nothing before.
        if (stars == std::string::npos || stars == 0 || stars + 2 != type.size())
            continue;
        // What stands before the stars has to read as a type: "(const T**)" becomes "constT**" and
        // passes, while an operator such as '+' or an inner parenthesis rules the text out.
        bool name = true;
        for (size_t i = 0; i < stars && name; ++i)
            name = IsNameChar(type[i]) || type[i] == ':' || type[i] == '<' || type[i] == '>' || type[i] == ',';
        if (name)
            return true;
    }
    return false;
}

// "memcpy(", "memmove(" or "copy(" whose first argument names an array's Data().
bool HasCopyIntoData(const std::string& code)
{
    for (const char* copy : {"memcpy", "memmove"})
        for (size_t at = code.find(copy); at != std::string::npos; at = code.find(copy, at + 1))
        {
            // The next character after any blanks must be the call's parenthesis, so "memcpy_s("
            // is not taken for memcpy. A name character in front rules out "my_memcpy(", whereas
            // "std::memcpy(" passes because ':' is none.
            size_t open = code.find_first_not_of(" \t", at + std::string(copy).size());
            if (open == std::string::npos || code[open] != '(' || (at > 0 && IsNameChar(code[at - 1])))
                continue;
            // Finds where the first argument ends: at a comma directly inside the call, or at the
            // call's own ')'. In "memcpy(a->Data() + At(1, 2), from, n)" the comma inside At
            // stands at depth 2 and is passed over.
            int depth = 0;
            size_t end = open;
            for (; end < code.size(); ++end)
            {
                depth += code[end] == '(' ? 1 : code[end] == ')' ? -1 : 0;
                if ((depth == 1 && code[end] == ',') || depth == 0)
                    break;
            }
            // Just the destination is examined, so copying out of an array, as in "memcpy(out,
            // a->Data(), n)", is not reported.
            if (code.substr(open, end - open).find("Data()") != std::string::npos)
                return true;
        }
    return false;
}

// The class a type names, without its scopes and template arguments:
// "const vask::List<Unit*>" -> "List".
std::string ClassNamed(const std::string& type)
{
    // The template arguments have to go first: in "List<vask::Unit>" the last "::" stands inside
    // them, and cutting there would leave "Unit>". A leading "const " disappears only together
    // with a scope, so callers pass the type without qualifiers.
    std::string t = type;
    if (size_t angle = t.find('<'); angle != std::string::npos)
        t = t.substr(0, angle);
    if (size_t scope = t.rfind("::"); scope != std::string::npos)
        t = t.substr(scope + 2);
    return t;
}

// A data member declared on one line ("Unit* lastHit = nullptr;", "Slot
// slot;"): a type, any stars, a name, then one of ";", "=", "{", "[".
// `typeClass` is the class its type names (through a pointer when
// `pointer`).
bool DeclaresMember(const std::string& code, std::string& name, std::string& typeClass, bool& pointer)
{
    // The rest of a declaration begun on an earlier line (a parameter list).
    if (code.find(')') != std::string::npos && code.find('(') == std::string::npos)
        return false;
    std::string text = code;
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    text = text.substr(first);
    // A line beginning with one of these words declares no data member of an object; static
    // members are left out with them. The test of the character after the word keeps a type such
    // as "format_t" from being taken for "for".
    for (const char* skip : {"static", "using", "typedef", "friend", "return", "KELTO_", "virtual", "template",
                             "enum", "struct", "class", "union", "public", "private", "protected", "explicit",
                             "inline", "constexpr", "operator", "#", "}", "~", "[[", "if", "for", "while", "else",
                             "do", "case", "default", "break", "continue", "goto", "delete", "throw", "namespace"})
        if (StartsWith(text, skip) && (text.size() == std::string(skip).size() || !IsNameChar(text[std::string(skip).size()])))
            return false;
    if (text.find('(') != std::string::npos)
    {
        // A function, or a member initialised by a call ("Unit* u = Find(1);"): only the latter counts.
        const size_t paren = text.find('('), assign = text.find('='), brace = text.find('{');
        // An '=' or '{' before the first parenthesis means that the call belongs to an
        // initialiser. "void Set(int v = 0);" has its '=' behind the parenthesis and is a
        // function; "Unit* u{Find(1)};" has its brace before it and is read on as a member.
        if ((assign == std::string::npos || assign > paren) && (brace == std::string::npos || brace > paren))
            return false;
    }
    size_t i = 0;
    // Qualifiers are skipped in this order, so that `typeStart` lies on the type's own name and
    // ClassNamed receives no "const ".
    for (const char* qualifier : {"mutable ", "const ", "volatile "})
        if (StartsWith(text.substr(i), qualifier))
            i += std::string(qualifier).size();
    const size_t typeStart = i;
    // Blanks, commas and stars belong to the type while a template bracket is open: all of
    // "Dictionary<int, Unit*>" is taken, and the scan ends at the blank behind the closing '>'.
    int angle = 0;
    while (i < text.size() && (IsNameChar(text[i]) || text[i] == ':' || angle > 0 || text[i] == '<'))
    {
        angle += text[i] == '<' ? 1 : text[i] == '>' ? -1 : 0;
        ++i;
    }
    const std::string type = text.substr(typeStart, i - typeStart);
    if (type.empty() || !(std::isalpha(static_cast<unsigned char>(type[0])) || type[0] == '_' || type[0] == ':'))
        return false;
    // The out values are filled in step by step and may already be changed when a later test
    // answers false, so they mean something only after true.
    pointer = false;
    bool spaced = false;
    // Takes whatever stands between type and name, including the "const " of "Unit* const owner".
    // A star here sets `pointer`; stars inside the template arguments went with the type and do
    // not.
    while (i < text.size() && (IsSpace(text[i]) || text[i] == '*' || StartsWith(text.substr(i), "const ")))
    {
        pointer = pointer || text[i] == '*';
        spaced = spaced || IsSpace(text[i]);
        i += StartsWith(text.substr(i), "const ") ? 6 : 1;
    }
    // Without a gap or a star there is just one word, as in "count;", and one word declares
    // nothing.
    if (!pointer && !spaced)
        return false;
    typeClass = ClassNamed(type);
    const size_t nameStart = i;
    while (i < text.size() && IsNameChar(text[i]))
        ++i;
    // An assignment ends here: in "count = 0;" the word "count" passes as a type and the blank as
    // a gap, but '=' cannot begin a name.
    if (i == nameStart)
        return false;
    name = text.substr(nameStart, i - nameStart);
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return i < text.size() && (text[i] == ';' || text[i] == '=' || text[i] == '{' || text[i] == '[');
}

// Calls `visit(depth, text)` for each line's code (comments and quoted text
// blanked) with the brace depth it starts at, then moves the depth.
template <class Visit>
void ForEachCodeLine(std::istream& in, Visit visit)
{
    std::string line;
    bool inComment = false;
    int depth = 0;
    int number = 0;
    while (std::getline(in, line))
    {
        const std::string code = CodeOfLine(line, inComment, true);
        // The visitor gets the line number from 1, then the depth before this line's own braces.
        // "struct A {" is visited at depth 0, the line after it at 1, and the closing "};" still
        // at 1. Collect and ScanRuntimeOnlyUses both build on this to tell when a body begins and
        // ends.
        visit(++number, depth, code);
        // Quoted text is blanked and comments are gone by now, so the braces counted are those of
        // the code. A body opened and closed on one line leaves the depth unchanged.
        for (char c : code)
            depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    }
}

// A line that begins with one of these names and a '(' inside a class body makes the class a
// script class for the scanners. Such a line has to be listed here to be seen by both Collect and
// ScanRuntimeOnlyUses.
const char* const kScriptClassLines[] = {"KELTO_SCRIPT_CLASS",  "KELTO_SCRIPT_CLASS_WITHOUT_MEMBERS",
                                         "KELTO_SCRIPT_VALUE",  "KELTO_SCRIPT_INTERFACE",
                                         "KELTO_GENERIC_CLASS", "KELTO_GENERIC_INSTANCE",
                                         "KELTO_SHARED_INSTANCE"};

bool IsScriptClassLine(const std::string& code)
{
    const size_t first = code.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    // The parenthesis is compared too, hence the size plus one. Without it KELTO_SCRIPT_CLASS
    // would also match the beginning of KELTO_SCRIPT_CLASS_WITHOUT_MEMBERS.
    for (const char* classLine : kScriptClassLines)
        if (code.compare(first, std::string(classLine).size() + 1, std::string(classLine) + "(") == 0)
            return true;
    return false;
}
}  // namespace

// Adds to what earlier calls gathered, so one ClassShapes can take in many files, as Check does
// for the script classes. It fills `scriptClasses` and `plainMembers`; `holders` is left to
// Settle.
void ClassShapes::Collect(std::istream& in)
{
    // The class or struct whose head was seen last, the depth of its body,
    // and whether that body is a script class's.
    struct Open
    {
        std::string name;
        int body;
        bool script;
    };
    std::vector<Open> open;
    // A head that has been seen but whose body has not begun, and the depth that body will have.
    // They are kept over lines because the brace may stand on the line after the name.
    std::string head;
    int headBody = -1;
    ForEachCodeLine(in, [&](int, int depth, const std::string& code) {
        // A body at depth 1 still owns its "};" line, which is visited at depth 1, and is dropped
        // at the next line visited at depth 0.
        while (!open.empty() && open.back().body > depth)
            open.pop_back();
        const size_t first = code.find_first_not_of(" \t");
        if (first == std::string::npos)
            return;
        std::string text = code.substr(first);
        if (StartsWith(text, "template"))
        {
            // Removes "template <...>" so that a class or struct head behind it on the same line
            // is seen. If the argument list does not close on the line, nothing remains and the
            // line yields no head.
            const size_t close = Closing(text, text.find('<') == std::string::npos ? 0 : text.find('<'));
            const size_t rest = close == std::string::npos ? std::string::npos : text.find_first_not_of(" \t", close + 1);
            text = rest == std::string::npos ? std::string() : text.substr(rest);
        }
        // A ';' on the line means a forward declaration or a definition complete on one line;
        // neither opens a body that the following lines belong to.
        for (const char* key : {"class ", "struct "})
            if (StartsWith(text, key) && text.find(';') == std::string::npos)
            {
                size_t i = std::string(key).size();
                while (i < text.size() && IsSpace(text[i]))
                    ++i;
                size_t end = i;
                while (end < text.size() && IsNameChar(text[end]))
                    ++end;
                head = text.substr(i, end - i);
                headBody = depth + 1;
            }
        // The body is opened by the first line that has text at its depth, and that same line is
        // then read as a member line. For "struct A", "{", "Unit* u;" the head is noted at depth 0
        // with a body depth of 1, and A is pushed when "Unit* u;" arrives.
        if (depth == headBody && !head.empty() && (open.empty() || open.back().body != depth))
        {
            open.push_back({head, depth, false});
            // Makes an entry even for a struct that turns out to have no members: Check takes the
            // keys as the names that are plain structs in this file.
            plainMembers[head];
            head.clear();
        }
        // Lines deeper than the innermost open body, such as statements in a member function, are
        // not members and are left out.
        if (open.empty() || open.back().body != depth)
            return;
        if (IsScriptClassLine(code))
        {
            // What makes it a script class is a line inside the body, so the class starts out as a
            // plain one; its entry and any members already noted are withdrawn here.
            open.back().script = true;
            scriptClasses.insert(open.back().name);
            plainMembers.erase(open.back().name);
            return;
        }
        std::string name, typeClass;
        bool pointer = false;
        // Members of script classes are not collected: ScanRuntimeOnlyUses judges them itself,
        // line by line.
        if (!open.back().script && DeclaresMember(code, name, typeClass, pointer))
            plainMembers[open.back().name].push_back({typeClass, pointer});
    });
}

// Call it when `scriptClasses` and `plainMembers` are complete, since members are judged against
// what is there at the time. A plain struct becomes a holder through a pointer to a script class,
// a Ref by value, or another holder by value; a pointer to a holder does not count.
void ClassShapes::Settle()
{
    // Repeats until a pass adds nothing, because a struct can contain one that comes later in the
    // map. If A has a member of type B and B has a Unit* to a script class, the first pass adds B,
    // the second A, and the third finds nothing new. Names are only added, so the loop ends.
    for (bool grew = true; grew;)
    {
        grew = false;
        for (const auto& [name, members] : plainMembers)
        {
            if (holders.count(name))
                continue;
            for (const auto& [typeClass, pointer] : members)
                if ((pointer && scriptClasses.count(typeClass)) ||
                    (!pointer && (typeClass == "Ref" || holders.count(typeClass))))
                {
                    holders.insert(name);
                    grew = true;
                    break;
                }
        }
    }
}

// `shapes` must be settled, as the checks ask for its `holders`. A line can give several uses.
// Each text begins with a verb, because Check puts the owner's name in front of it.
std::vector<RuntimeOnlyUse> ScanRuntimeOnlyUses(std::istream& in, const ClassShapes& shapes)
{
    // These names are looked for behind "std::" as whole words, so "map" does not also match
    // std::multimap.
    static const char* const kContainers[] = {
        "vector", "map",   "unordered_map", "multimap", "set",      "unordered_set", "multiset", "deque",
        "list",   "forward_list", "array", "tuple",    "optional", "variant", "unique_ptr", "shared_ptr",
        "function", "any", "queue",    "stack",         "priority_queue"};
    const std::string refill = "; a used object's references are refilled with Kelto::Refill and an array's with "
                               "Kelto::RefillElements (Runtime/Kelto/Runtime/KeltoRefill.h)";
    const std::string unscanned = ", which holds a script pointer, in memory the collector does not scan; script "
                                  "objects live in the runtime's collections (List, Dictionary), native memory "
                                  "holds them through Kelto::TracedVector or Kelto::Handle";
    // Tells whether a list of template arguments stores a script pointer: a Ref, a holder by
    // value, or a script class followed by a star. With Unit a script class, "Unit*" counts, while
    // "Unit" without a star does not.
    auto holdsScriptPointer = [&](const std::string& types) {
        if (types.find("Ref<") != std::string::npos)
            return true;
        for (size_t i = 0; i < types.size();)
        {
            if (!IsNameChar(types[i]))
            {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < types.size() && IsNameChar(types[end]))
                ++end;
            const std::string word = types.substr(i, end - i);
            const size_t after = types.find_first_not_of(" \t", end);
            if (shapes.holders.count(word) ||
                (shapes.scriptClasses.count(word) && after != std::string::npos && types[after] == '*'))
                return true;
            i = end;
        }
        return false;
    };
    std::vector<RuntimeOnlyUse> uses;
    // Brace depths of the open script class bodies, innermost last.
    std::vector<int> scriptBodies;
    ForEachCodeLine(in, [&](int number, int depth, const std::string& code) {
        // Bodies are closed by the same rule as in Collect: a body ends for the scan at the first
        // line that starts at a smaller depth.
        while (!scriptBodies.empty() && scriptBodies.back() > depth)
            scriptBodies.pop_back();
        auto refuse = [&](const std::string& text) { uses.push_back({number, text}); };
        if (code.find("Kelto::detail::") != std::string::npos)
            refuse("names Kelto::detail::, the runtime's own" + refill);
        for (const char* report : {"MarkRangeChanged", "MarkBlockChanged"})
            if (HasWord(code, report))
                refuse(std::string("reports a change to the collector by hand (") + report +
                       "), which only the runtime does" + refill);
        if (HasPointerToPointerCast(code))
            refuse("casts to a pointer to a pointer, whose stores pass no write barrier; references are stored "
                   "through Kelto::Ref (KELTO_MEMBER fields, an array's Elements()) or Kelto::Refill");
        if (HasCopyIntoData(code))
            refuse("copies bytes into an array's Data(), past the write barrier; an array's references are filled "
                   "with Kelto::RefillElements or Kelto::CopyElements, its numbers through its Elements()");
        for (const char* container : kContainers)
            if (HasWord(code, std::string("std::") + container))
            {
                refuse(std::string("names std::") + container +
                       ", whose memory the collector does not scan however its header arrives; game code uses the "
                       "runtime's collections (List, Dictionary), Kelto::MetaVector for plain data and "
                       "Kelto::TracedVector or Kelto::Handle in native memory");
                // The first container found is enough; a line naming several gets one message.
                break;
            }
        for (size_t at = code.find("MetaVector<"); at != std::string::npos; at = code.find("MetaVector<", at + 1))
        {
            // "MetaVector<" has eleven characters, so its '<' is at + 10 and the arguments begin
            // at + 11. If the bracket does not close on this line, the rest of the line is taken
            // as the arguments.
            const size_t close = Closing(code, at + 10);
            const std::string types = code.substr(at + 11, close == std::string::npos ? std::string::npos : close - at - 11);
            if ((at == 0 || !IsNameChar(code[at - 1])) && holdsScriptPointer(types))
                refuse("keeps a Kelto::MetaVector of " + types + unscanned);
        }
        for (size_t at = code.find("new"); at != std::string::npos; at = code.find("new", at + 1))
        {
            if ((at > 0 && IsNameChar(code[at - 1])) || (at + 3 < code.size() && IsNameChar(code[at + 3])))
                continue;
            size_t i = code.find_first_not_of(" \t", at + 3);
            // A parenthesis right after "new" is a placement, which builds in memory that exists
            // already, so this check of plain allocations passes over it.
            if (i == std::string::npos || code[i] == '(')
                continue;
            size_t end = i;
            while (end < code.size() && (IsNameChar(code[end]) || code[end] == ':'))
                ++end;
            const std::string type = ClassNamed(code.substr(i, end - i));
            const size_t after = code.find_first_not_of(" \t", end);
            // With a '[' behind the type this is an array new, which Check already reports through
            // ScanArrayNews; without the test the line would be named twice.
            if (shapes.holders.count(type) && (after == std::string::npos || code[after] != '['))
                refuse("makes a " + type + " with a plain new" + unscanned);
        }
        std::string member, typeClass;
        bool pointer = false;
        // The depths have to be equal: a deeper line is inside a member function or a nested type,
        // where a raw pointer is no member of the script class.
        if (!scriptBodies.empty() && scriptBodies.back() == depth && DeclaresMember(code, member, typeClass, pointer))
        {
            if (pointer && shapes.scriptClasses.count(typeClass))
                refuse("declares the member " + member + " of a script class as a raw pointer, which the write "
                       "barrier never sees; declare it with KELTO_MEMBER(type, " + member + ")");
            else if (!pointer && (typeClass == "Ref" || shapes.holders.count(typeClass)))
                refuse("declares the member " + member + " of a script class as a " + typeClass +
                       ", which holds a script pointer the write barrier never sees; declare the member with "
                       "KELTO_MEMBER and the struct as a script value type (KELTO_SCRIPT_VALUE, its own references "
                       "KELTO_MEMBERs)");
        }
        // The line stands directly in the class body, so the depth it starts at is the body's. It
        // is noted after the member check and applies from the next line on. The second test keeps
        // a body with two such lines from being pushed twice.
        if (IsScriptClassLine(code) && (scriptBodies.empty() || scriptBodies.back() != depth))
            scriptBodies.push_back(depth);
    });
    return uses;
}

// Conditions such as #if are not evaluated, so the includes of all branches are returned.
std::vector<Include> ScanIncludes(std::istream& in)
{
    std::vector<Include> includes;
    std::string line;
    int number = 0;
    bool inComment = false;
    while (std::getline(in, line))
    {
        ++number;
        // Quoted text is kept here, unlike in the other scans, because the path of an include is
        // quoted text itself.
        std::string code = CodeOfLine(line, inComment, false);
        size_t p = code.find_first_not_of(" \t");
        if (p == std::string::npos || code[p] != '#')
            continue;
        // Blanks may stand before and after the '#', so an indented "#  include" is read as well.
        p = code.find_first_not_of(" \t", p + 1);
        if (p == std::string::npos || code.compare(p, 7, "include") != 0)
            continue;
        p = code.find_first_not_of(" \t", p + 7);
        Include inc;
        // An include whose name cannot be read, say one given by a macro, is still entered, with
        // its line and an empty path. Check reports it; leaving it out here would let it pass in
        // silence.
        inc.line = number;
        if (p != std::string::npos && (code[p] == '"' || code[p] == '<'))
        {
            char close = code[p] == '"' ? '"' : '>';
            size_t end = code.find(close, p + 1);
            if (end != std::string::npos)
            {
                inc.angled = close == '>';
                inc.path = code.substr(p + 1, end - p - 1);
            }
        }
        includes.push_back(inc);
    }
    return includes;
}

bool IsStandardHeader(const std::string& name)
{
    // Names are compared whole and the set is built once. A header in a folder, such as
    // "sys/stat.h", is therefore not a standard one here.
    static const std::set<std::string> headers = {
        // C++20 library headers.
        "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "charconv", "chrono", "codecvt",
        "compare", "complex", "concepts", "condition_variable", "coroutine", "deque", "exception", "execution",
        "filesystem", "format", "forward_list", "fstream", "functional", "future", "initializer_list", "iomanip",
        "ios", "iosfwd", "iostream", "istream", "iterator", "latch", "limits", "list", "locale", "map", "memory",
        "memory_resource", "mutex", "new", "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges",
        "ratio", "regex", "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span",
        "sstream", "stack", "stdexcept", "stop_token", "streambuf", "string", "string_view", "strstream",
        "syncstream", "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo", "unordered_map",
        "unordered_set", "utility", "valarray", "variant", "vector", "version",
        // The C library as C++ offers it.
        "cassert", "cctype", "cerrno", "cfenv", "cfloat", "cinttypes", "climits", "clocale", "cmath", "csetjmp",
        "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "cuchar", "cwchar",
        "cwctype",
        // And under its C names.
        "assert.h", "ctype.h", "errno.h", "fenv.h", "float.h", "inttypes.h", "limits.h", "locale.h", "math.h",
        "setjmp.h", "signal.h", "stdarg.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h", "string.h", "time.h",
        "uchar.h", "wchar.h", "wctype.h"};
    return headers.count(name) != 0;
}

bool IsListed(const std::vector<std::string>& publics, const std::string& file)
{
    // An entry may be a file or a folder: "Runtime/Math" lists everything below it, and
    // "Runtime/Math/Rect.h" just that header.
    for (const std::string& p : publics)
        if (file == p || IsUnder(file, p))
            return true;
    return false;
}

bool IsInternal(const Target& owner, const std::string& file)
{
    // Other kinds of target have no internal files. A library that lists nothing as public is
    // internal as a whole.
    return owner.kind == "library" && !IsListed(owner.publics, file);
}

// Starts from an empty cache whatever happens. If the file is missing or its first line names
// another version, it stays empty and files are scanned again when asked for. The new version is
// kept in any case, so that Save writes it.
void IncludeCache::Load(const fs::path& path, const std::string& version)
{
    m_Entries.clear();
    m_Version = version;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || line != "V " + version)
        return;
    // Points at the entry that the following "I" lines belong to. The entries live in a map, whose
    // elements stay where they are when others are added.
    Entry* entry = nullptr;
    while (std::getline(in, line))
    {
        // "F <size> <mtime> <path>" opens a file's entry, "I <line> <angled> <path>" is one of its includes.
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "F")
        {
            Entry e;
            std::string key;
            // Cleared before the line is parsed, so that after an unreadable "F" line the includes
            // below it are dropped instead of landing in the file before.
            entry = nullptr;
            if (!(words >> e.size >> e.mtime))
                continue;
            // The path is the rest of the line, not a word, so one containing blanks comes back
            // whole; std::ws drops the blank that separates it from the time.
            std::getline(words >> std::ws, key);
            if (!key.empty())
                entry = &(m_Entries[key] = e);
        }
        else if (tag == "I" && entry)
        {
            Include inc;
            int angled = 0;
            words >> inc.line >> angled;
            // An include that could not be followed was saved without a path and comes back with
            // an empty one, so Check reports it from the cache just as from a fresh scan.
            std::getline(words >> std::ws, inc.path);
            inc.angled = angled != 0;
            entry->includes.push_back(inc);
        }
    }
}

bool IncludeCache::Save(const fs::path& path) const
{
    // The text goes to a neighbouring file that then takes the place of the old one, so a run that
    // breaks off while writing leaves the old cache as it was.
    fs::path temporary = path;
    temporary += ".tmp";
    {
        // The block around the stream closes it before the rename, so the finished file is what
        // gets moved.
        std::ofstream out(temporary);
        out << "V " << m_Version << "\n";
        for (const auto& [key, e] : m_Entries)
        {
            out << "F " << e.size << " " << e.mtime << " " << key << "\n";
            for (const Include& inc : e.includes)
                out << "I " << inc.line << " " << (inc.angled ? 1 : 0) << " " << inc.path << "\n";
        }
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return !ec;
}

// `path` is where the file lies on disk, `key` its tree path. The pointer leads into the map and
// stays good while other files are added, but not over a Load, and a new scan of the same key
// replaces what it shows. Null means the file cannot be read.
const std::vector<Include>* IncludeCache::Includes(const fs::path& path, const std::string& key)
{
    std::error_code ec;
    uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return nullptr;
    long long mtime = static_cast<long long>(fs::last_write_time(path, ec).time_since_epoch().count());
    if (ec)
        return nullptr;
    // Size and time both have to match for the stored includes to be used, and the contents are
    // then not opened. The tick count is compared for equality alone, so it does not matter where
    // the clock starts.
    auto it = m_Entries.find(key);
    if (it != m_Entries.end() && it->second.size == size && it->second.mtime == mtime)
        return &it->second.includes;
    std::ifstream in(path);
    if (!in)
        return nullptr;
    // Overwrites an outdated entry or makes a new one. It comes after the file has been opened, so
    // a failed read leaves no empty entry behind.
    Entry& e = m_Entries[key];
    e.size = size;
    e.mtime = mtime;
    e.includes = ScanIncludes(in);
    return &e.includes;
}

// A library of the developer tools (every folder under tools/) builds game
// content, as the tools themselves may: it is no engine library.
bool IsToolLibrary(const Target& target)
{
    // Without folders nothing places the target under tools/, and the loop below would otherwise
    // answer true for it.
    if (target.folders.empty())
        return false;
    for (const std::string& f : target.folders)
        if (!StartsWith(f + "/", "tools/"))
            return false;
    return true;
}

namespace
{
// The libraries a support header under Tests/ reaches, through the support
// headers it includes in turn: a test that includes it uses them (and names
// them in its TEST_DEPS to link them), although it names none of their files.
std::set<std::string> LibrariesBehindSupportHeader(const Manifest& manifest, const fs::path& root,
                                                   const std::string& header, IncludeCache* cache)
{
    std::set<std::string> reached;
    // Support headers may include each other in a circle; a header enters `pending` only when it
    // is new here, so the walk ends.
    std::set<std::string> seen{header};
    std::vector<std::string> pending{header};
    while (!pending.empty())
    {
        const std::string file = pending.back();
        pending.pop_back();
        // Holds the includes when there is no cache. It stands outside the branch because
        // `includes` points at it until the end of this round.
        std::vector<Include> scanned;
        const std::vector<Include>* includes = nullptr;
        if (cache)
            includes = cache->Includes(root / file, file);
        else if (std::ifstream in(root / file); in)
        {
            scanned = ScanIncludes(in);
            includes = &scanned;
        }
        if (!includes)
            continue;
        for (const Include& inc : *includes)
        {
            const std::string target = inc.path.empty() ? std::string() : Resolve(root, file, inc);
            if (target.empty())
                continue;
            auto owner = manifest.owners.find(target);
            // A library's file ends the walk in that direction: the library is noted and its own
            // includes are not followed. Other files are followed if they lie under Tests/.
            const bool library = owner != manifest.owners.end() && manifest.targets.at(owner->second).kind == "library";
            if (library)
                reached.insert(owner->second);
            else if (StartsWith(target, "Tests/") && seen.insert(target).second)
                pending.push_back(target);
        }
    }
    return reached;
}
}  // namespace

// Problems are gathered, not thrown, so one run shows them all. The declarations are checked
// first, then the files' includes, and last the rules that need both: unused names, cycles and the
// nesting of folders. `cache` may be null; files are then scanned directly.
Report Check(const Manifest& manifest, const fs::path& root, const GameRules& rules, IncludeCache* cache)
{
    Report report;
    auto problem = [&](const std::string& file, int line, const std::string& text) {
        report.problems.push_back({file, line, text});
    };

    // Game code: the targets declared so, and those owning a folder or a file under vask/.
    std::set<std::string> game = manifest.game;
    // The added slash lets the folder "vask" itself count as well as those below it.
    for (const auto& [name, t] : manifest.targets)
        for (const std::string& f : t.folders)
            if (StartsWith(f + "/", "vask/"))
                game.insert(name);
    for (const auto& [file, owner] : manifest.owners)
        if (StartsWith(file, "vask/"))
            game.insert(owner);
    std::set<std::string> headerOwners;  // libraries game code may name for a single allowed header
    // Naming such a library in DEPS is allowed for the sake of its one header; the include check
    // further down still refuses the library's other headers.
    for (const std::string& h : rules.engineHeaders)
        if (auto it = manifest.owners.find(h); it != manifest.owners.end())
            headerOwners.insert(it->second);
    const std::string gameAllowance = "game code may use only " + Join(rules.engineLibraries, ", ") +
                                      (rules.engineHeaders.empty() ? "" : ", the headers " + Join(rules.engineHeaders, ", ")) +
                                      ", other game libraries, the C++ standard library, Lua and RapidJSON";

    // The declared graph, and what each target's declaration may name.
    Graph declared;
    for (const auto& [name, t] : manifest.targets)
    {
        // Gives a target without dependencies a node too, so the graph contains every declared
        // target.
        declared[name];
        // The lists are walked by address so that comparing the pointer tells DEPS from TEST_DEPS.
        for (const std::vector<std::string>* list : {&t.deps, &t.testDeps})
            for (const std::string& d : *list)
            {
                const char* field = list == &t.deps ? "DEPS" : "TEST_DEPS";
                bool isTarget = manifest.targets.count(d) != 0;
                if (game.count(name))
                {
                    // A name that is a target is judged by the lists of allowed libraries; any
                    // other is taken for an outside library and judged by its name. The test host
                    // libraries are open to TEST_DEPS alone.
                    bool allowed = isTarget ? (game.count(d) || rules.engineLibraries.count(d) || headerOwners.count(d) ||
                                               (list == &t.testDeps && rules.testHostLibraries.count(d)))
                                            : IsGameOutsideLibrary(rules, d);
                    if (!allowed)
                        problem("", 0, name + " names " + d + " in its " + field + "; " + gameAllowance);
                }
                else if (t.kind == "library" && !IsToolLibrary(t) && isTarget && game.count(d))
                    problem("", 0, name + " names the game library " + d + " in its " + field +
                                       "; engine libraries never use game code");
                // TEST_DEPS stay out of the graph: a library's tests may use something above the
                // library without the layers forming a cycle.
                if (isTarget && list == &t.deps)
                    declared[name].insert(d);
            }
    }

    // The script classes game code can name: its own and those of the engine
    // libraries it may use, for the refusal of raw pointers to them.
    // (The plain structs that hold one are read from the file that uses
    // them: the same short names stand for other structs elsewhere.)
    ClassShapes everywhere;
    // Array counts as a script class whether or not one of the collected files declares it.
    everywhere.scriptClasses.insert("Array");
    // Test files are left out, and a file that cannot be opened is passed over because the main
    // loop below reports it.
    for (const auto& [file, ownerName] : manifest.owners)
        if ((game.count(ownerName) || rules.engineLibraries.count(ownerName)) &&
            !IsTestFile(manifest.targets.at(ownerName), file))
            if (std::ifstream in(root / file); in)
                everywhere.Collect(in);

    // Uses by test files are kept apart from the others: they can justify a TEST_DEPS entry, but
    // they do not enter the search for include cycles.
    Graph used;
    std::map<std::string, std::set<std::string>> usedByTests;
    for (const auto& [file, ownerName] : manifest.owners)
    {
        const Target& owner = manifest.targets.at(ownerName);
        const bool open = IsOpenKind(owner);
        // Files of the open kinds are treated as tests throughout, which lets them include gtest
        // and the support headers.
        const bool test = IsTestFile(owner, file) || open;
        const bool isGame = game.count(ownerName) != 0;
        std::vector<Include> scanned;
        const std::vector<Include>* includes = nullptr;
        if (cache)
            includes = cache->Includes(root / file, file);
        else if (std::ifstream in(root / file); in)
        {
            scanned = ScanIncludes(in);
            includes = &scanned;
        }
        if (!includes)
        {
            problem(file, 0, "cannot be read (configure again if it was removed)");
            continue;
        }
        ++report.files;
        // A file listed in standardContainerDebts is excused from the whole group: array news, the
        // runtime-only uses and the refused standard headers.
        const bool containerRule = isGame && !test && !rules.standardContainerDebts.count(file);
        if (containerRule)
        {
            // Game files are read again for this: the include cache keeps includes only.
            std::ifstream in(root / file);
            for (int line : ScanArrayNews(in))
                problem(file, line, ownerName + " has an array new; game code keeps its elements in the runtime's "
                                                "arrays and collections (Kelto::Array, List), which the collector sees");
            // The scan read to the end of the file and left the stream failed. clear() has to come
            // before seekg, which does nothing on a failed stream.
            in.clear();
            in.seekg(0);
            // The file's own classes, and the script classes anywhere but
            // those its plain structs' names shadow.
            ClassShapes shapes;
            shapes.Collect(in);
            // A name that is a plain struct in this file means that struct here, so the script
            // class of the same name elsewhere is not added.
            for (const std::string& name : everywhere.scriptClasses)
                if (!shapes.plainMembers.count(name))
                    shapes.scriptClasses.insert(name);
            // Has to follow the merge: settled earlier, a struct pointing at a script class from
            // another file would not be found to hold one.
            shapes.Settle();
            in.clear();
            in.seekg(0);
            for (const RuntimeOnlyUse& use : ScanRuntimeOnlyUses(in, shapes))
                problem(file, use.line, ownerName + " " + use.text);
        }
        for (const Include& inc : *includes)
        {
            ++report.includes;
            if (inc.path.empty())
            {
                problem(file, inc.line, ownerName + " has an #include the check cannot follow; name the file");
                continue;
            }
            const std::string spelled = inc.angled ? "<" + inc.path + ">" : "\"" + inc.path + "\"";
            std::string target = Resolve(root, file, inc);
            // Generated headers are looked up by the spelling of the include, since they need not
            // exist in the tree; the spelling then serves as the tree path.
            auto generatedBy = manifest.generated.find(inc.path);
            if (target.empty() && generatedBy != manifest.generated.end())
                target = inc.path;
            if (target.empty())
            {
                // An outside header.
                if (StartsWith(inc.path, "gtest/") || StartsWith(inc.path, "gmock/"))
                {
                    // The test frameworks are judged before the general rule for outside headers,
                    // so game tests may include them although they are on no list.
                    if (!test)
                        problem(file, inc.line, ownerName + " includes " + spelled + " outside a *Tests.cpp file");
                }
                else if (isGame && !IsStandardHeader(inc.path) && !IsGameOutsideLibrary(rules, inc.path))
                    problem(file, inc.line, ownerName + " includes " + spelled + "; " + gameAllowance);
                else if (containerRule && inc.angled && rules.refusedStandardHeaders.count(inc.path))
                    problem(file, inc.line, ownerName + " includes " + spelled +
                                                ", whose types can hold script objects where the collector does not "
                                                "look; game code uses the runtime's collections and traced containers");
                // What remains is an outside header, which has no owner to compare with the
                // declarations.
                continue;
            }
            // The support headers under Tests/; a library there is checked
            // like any other.
            auto testLibrary = manifest.owners.find(target);
            // A file under Tests/ that no library owns is a support header. It has no DEPS entry
            // of its own, so the libraries behind it are credited to the test that includes it.
            if (StartsWith(target, "Tests/") &&
                (testLibrary == manifest.owners.end() || manifest.targets.at(testLibrary->second).kind != "library"))
            {
                if (!test)
                    problem(file, inc.line, ownerName + " includes the test-only header " + target +
                                                " outside a *Tests.cpp file");
                else
                    for (const std::string& reached : LibrariesBehindSupportHeader(manifest, root, target, cache))
                        usedByTests[ownerName].insert(reached);
                continue;
            }
            // A file both owned and generated is judged by its owner. Both sides are const maps,
            // so the reference binds to one of them without a copy.
            const std::map<std::string, std::string>& owners =
                manifest.owners.count(target) ? manifest.owners : manifest.generated;
            auto ownerOf = owners.find(target);
            if (ownerOf == owners.end())
            {
                problem(file, inc.line, ownerName + " includes " + target + ", which no library owns");
                continue;
            }
            const std::string& other = ownerOf->second;
            // A target may include its own files, internal ones too, so the rules below apply
            // between targets.
            if (other == ownerName)
                continue;
            // Stands before the exemption of the open kinds, so benchmarks and support headers are
            // held to the public headers as well.
            if (IsInternal(manifest.targets.at(other), target))
            {
                problem(file, inc.line, ownerName + " includes " + target + ", an internal header of " + other +
                                            "; only " + other + " and its tests include it (its PUBLIC in "
                                            "cmake/Libraries.cmake lists what others may include)");
                continue;
            }
            // The open kinds have no DEPS to compare with, so their includes are neither recorded
            // nor checked further.
            if (open)
                continue;
            (test ? usedByTests[ownerName] : used[ownerName]).insert(other);
            // The use is recorded before this refusal. Otherwise a target whose DEPS name the
            // library would also be told that it includes nothing of it.
            if (isGame && !game.count(other) && !rules.engineLibraries.count(other) && !rules.engineHeaders.count(target) &&
                !(test && rules.testHostLibraries.count(other)))
            {
                problem(file, inc.line, ownerName + " includes " + target + " of " + other + "; " + gameAllowance);
                continue;
            }
            // A test file may rely on either list, any other file on DEPS alone.
            if (!Contains(owner.deps, other) && !(test && Contains(owner.testDeps, other)))
                problem(file, inc.line, ownerName + " includes " + target + " of " + other + ", which its " +
                                            (test ? "DEPS and TEST_DEPS do" : "DEPS does") + " not name");
        }
    }

    // A target names only what it uses.
    for (const auto& [name, t] : manifest.targets)
    {
        // Outside libraries are skipped, as their headers are not traced back to a name in DEPS. A
        // DEPS entry used by the tests alone still counts as used.
        for (const std::string& d : t.deps)
            if (manifest.targets.count(d) && !used[name].count(d) && !usedByTests[name].count(d))
                problem("", 0, name + " names " + d + " in its DEPS but includes nothing of it");
        // Here the use has to come from the tests; a use in the library's other files calls for
        // DEPS.
        for (const std::string& d : t.testDeps)
            if (manifest.targets.count(d) && !usedByTests[name].count(d))
                problem("", 0, name + " names " + d + " in its TEST_DEPS but its tests include nothing of it");
    }

    for (const std::string& cycle : Cycles(declared))
        problem("", 0, "cycle in the declared DEPS: " + cycle);
    // The includes are searched too, because an include missing from DEPS is an edge the declared
    // graph does not have.
    for (const std::string& cycle : Cycles(used))
        problem("", 0, "cycle in the includes: " + cycle);

    // Folders nest as the layers do: a folder inside another target's folder
    // belongs to a library below it, or beside it, never to one it uses.
    auto uses = [&](const std::string& from, const std::string& to) {
        // Follows DEPS breadth first, so an indirect use counts. The goal is compared before
        // `seen` is asked; uses(a, a) is therefore true if a lies on a cycle. The queue is walked
        // by index because push_back may move its elements.
        std::set<std::string> seen = {from};
        std::vector<std::string> queue = {from};
        for (size_t i = 0; i < queue.size(); ++i)
            for (const std::string& d : declared[queue[i]])
            {
                if (d == to)
                    return true;
                if (seen.insert(d).second)
                    queue.push_back(d);
            }
        return false;
    };
    // The kits under Platform/ keep their layer in their folder: one that
    // uses the script runtime never shares a parent folder with one that
    // does not.
    std::map<std::string, std::map<bool, std::string>> kitsByParent;
    for (const std::string& name : manifest.order)
    {
        const Target& t = manifest.targets.at(name);
        if (t.kind != "library")
            continue;
        // The script runtime itself counts as above, together with everything that reaches it.
        const bool above = name == rules.scriptRuntime || uses(name, rules.scriptRuntime);
        for (const std::string& folder : t.folders)
            if (IsUnder(folder, "Platform"))
                kitsByParent[fs::path(folder).parent_path().generic_string()].emplace(above, name);
    }
    // The inner map has at most the keys false and true, so two entries mean that the folder
    // contains both sorts. emplace kept the first library of each side, and those two are named in
    // the message.
    for (const auto& [parent, sides] : kitsByParent)
        if (sides.size() == 2)
            problem("", 0, "the folder " + parent + " holds " + sides.at(false) + ", a kit below the script runtime, and " +
                               sides.at(true) + ", one above it; the kits below the engine and those above the script "
                               "interface keep folders apart");

    for (const auto& [inner, it] : manifest.targets)
        for (const std::string& folder : it.folders)
            for (const auto& [outer, ot] : manifest.targets)
                for (const std::string& around : ot.folders)
                    if (inner != outer && IsUnder(folder, around))
                    {
                        // Nesting as such is allowed and merely counted; the problem is an outer
                        // library that uses the inner one, directly or through others.
                        ++report.nestedFolders;
                        if (uses(outer, inner))
                            problem("", 0, "the folder " + folder + " of " + inner + " lies inside the folder " +
                                               around + " of " + outer + ", which uses " + inner +
                                               "; a library's folder lies beside or below the folders of the "
                                               "libraries it uses");
                    }
    report.longestChain = LongestChain(manifest);
    for (const auto& [name, t] : manifest.targets)
        report.libraries += t.kind == "library";
    return report;
}

namespace
{
// Each library's longest chain through its declared DEPS, from it down
// (memoised depth-first walk). A target on the current path again is a
// cycle, which Check reports: `cycle` is set and the chains are cut there.
std::map<std::string, std::vector<std::string>> ChainsBelow(const Manifest& manifest, bool& cycle)
{
    // Finished chains by library. With a naming b and c, and b naming c, c gets {c}, b gets {b, c}
    // and a gets {a, b, c}; c's chain is worked out once and looked up the second time.
    std::map<std::string, std::vector<std::string>> below;
    std::set<std::string> onPath;
    cycle = false;
    std::function<const std::vector<std::string>&(const std::string&)> chain =
        [&](const std::string& name) -> const std::vector<std::string>& {
        if (auto it = below.find(name); it != below.end())
            return it->second;
        std::vector<std::string> best;
        // The library is already on the path, so its chain is cut to its own name. When the outer
        // call for it finishes, it stores its longer chain over this one.
        if (!onPath.insert(name).second)
            cycle = true;
        else
        {
            for (const std::string& d : manifest.targets.at(name).deps)
            {
                // Outside libraries and other kinds of target are no links of a chain.
                auto dt = manifest.targets.find(d);
                if (dt == manifest.targets.end() || dt->second.kind != "library")
                    continue;
                const std::vector<std::string>& c = chain(d);
                // Strictly longer, so among equal chains the one first in DEPS wins and the result
                // does not waver.
                if (c.size() > best.size())
                    best = c;
            }
            // Leaving the path matters: a library reached twice by different ways is no cycle,
            // only one reached from below itself.
            onPath.erase(name);
        }
        best.insert(best.begin(), name);
        return below[name] = best;
    };
    for (const std::string& name : manifest.order)
        if (manifest.targets.at(name).kind == "library")
            chain(name);
    return below;
}
}  // namespace

// Empty when the declarations contain a cycle, because the chains are then cut at arbitrary
// places. Among equally long chains the library declared first wins.
std::vector<std::string> LongestChain(const Manifest& manifest)
{
    bool cycle = false;
    const std::map<std::string, std::vector<std::string>> below = ChainsBelow(manifest, cycle);
    std::vector<std::string> longest;
    for (const std::string& name : manifest.order)
        if (auto it = below.find(name); it != below.end() && it->second.size() > longest.size())
            longest = it->second;
    return cycle ? std::vector<std::string>() : longest;
}

// A library's layer is the length of its longest chain, so one that depends on no other library is
// in layer 1 and, without cycles, each stands above all it uses. The highest layer is printed
// first.
std::string LayerDiagram(const Manifest& manifest)
{
    bool cycle = false;
    const std::map<std::string, std::vector<std::string>> below = ChainsBelow(manifest, cycle);
    std::map<size_t, std::vector<std::string>, std::greater<size_t>> rows;
    for (const std::string& name : manifest.order)
        if (auto it = below.find(name); it != below.end())
            rows[it->second.size()].push_back(name);
    // The map is ordered from the largest layer down, so its first key has the most digits. With
    // 12 layers the width is 2 and layer 3 is written with one more blank, which keeps the columns
    // in line.
    const size_t width = rows.empty() ? 1 : std::to_string(rows.begin()->first).size();
    // As wide as "layer ", the number and the two blanks after it: 6 + 2 + 2 = 10 for two digits.
    // Names on a continued line begin under those above.
    const std::string indent(std::string("layer ").size() + width + 2, ' ');
    std::string out = "```\n";
    for (const auto& [layer, names] : rows)
    {
        std::string number = std::to_string(layer);
        std::string line = "layer " + std::string(width - number.size(), ' ') + number + "  ";
        bool first = true;
        for (const std::string& name : names)
        {
            // The 2 stands for the blanks before the name. The first name of a line is placed
            // whatever its length, so an overlong name cannot produce empty lines without end.
            if (!first && line.size() + 2 + name.size() > kDiagramColumns)
            {
                out += line + "\n";
                line = indent;
                first = true;
            }
            line += (first ? "" : "  ") + name;
            first = false;
        }
        out += line + "\n";
    }
    return out + "```\n";
}

namespace
{
std::string Trim(const std::string& s)
{
    // '\r' is among the trimmed characters, so a README with Windows line ends reads like any
    // other.
    size_t b = s.find_first_not_of(" \t\r");
    size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// "a, `b`, c" -> {a, b, c}; "none" -> {}.
std::vector<std::string> NameList(const std::string& text)
{
    std::vector<std::string> names;
    std::string clean;
    for (char c : text)
        if (c != '`')
            clean += c;
    std::istringstream in(clean);
    // Empty pieces, as from a trailing comma, are dropped together with "none". The words written
    // by Quoted can be read back by this.
    for (std::string name; std::getline(in, name, ',');)
        if (std::string t = Trim(name); !t.empty() && t != "none" && t != "none.")
            names.push_back(t);
    return names;
}

// Takes copies, since it sorts them. The order does not matter but the number does: a name listed
// twice differs from the same name listed once.
bool SameNames(std::vector<std::string> a, std::vector<std::string> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

std::string Quoted(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "`" : ", `") + n + "`";
    return out.empty() ? "none" : out;
}

bool HasReadme(const Target& t)
{
    // The folder test is also what allows callers to use folders[0] without looking.
    return (t.kind == "library" || t.kind == "tool") && !t.folders.empty();
}

Readme ReadReadmeAt(const fs::path& path)
{
    std::ifstream in(path);
    if (!in)
        return Readme();
    return ReadReadme(in);
}
}  // namespace

// Reads three things in one pass: the first "# " heading, the "Uses:" and "Public headers:" lines
// wherever they stand, and the first paragraph below the heading as the purpose.
Readme ReadReadme(std::istream& in)
{
    Readme r;
    r.found = true;
    // `inPurpose` says that the paragraph has begun, `purposeDone` that it is over. Two flags are
    // needed because blank lines and lists before the paragraph must not end it.
    bool inPurpose = false;
    bool purposeDone = false;
    for (std::string line; std::getline(in, line);)
    {
        ++r.lines;
        std::string t = Trim(line);
        // A "Key: ..." line may be an item of a list.
        std::string item = StartsWith(t, "- ") ? Trim(t.substr(2)) : t;
        if (r.heading.empty() && StartsWith(t, "# "))
        {
            r.heading = Trim(t.substr(2));
            continue;
        }
        if (StartsWith(item, "Uses:"))
        {
            r.hasUses = true;
            // The number is the length of the key with its colon. The names must stand on the same
            // line; a second such line replaces what the first gave.
            r.uses = NameList(item.substr(5));
        }
        else if (StartsWith(item, "Public headers:"))
        {
            r.hasPublic = true;
            r.publics = NameList(item.substr(15));
        }
        if (purposeDone || r.heading.empty())
            continue;
        if (item != t)
        {
            purposeDone = inPurpose;  // a list ends the first paragraph
            continue;
        }
        if (t.empty())
        {
            purposeDone = inPurpose;
            continue;
        }
        // A paragraph wrapped over several lines is joined with blanks into one, as it has to fit
        // a single cell of the libraries table.
        r.purpose += (inPurpose ? " " : "") + t;
        inPurpose = true;
    }
    return r;
}

std::vector<Problem> CheckReadmes(const Manifest& manifest, const fs::path& root)
{
    std::vector<Problem> problems;
    for (const std::string& name : manifest.order)
    {
        const Target& t = manifest.targets.at(name);
        if (!HasReadme(t))
            continue;
        // Each folder needs a README with the right heading and length; the purpose and the two
        // lists are asked of the first folder's alone.
        for (size_t i = 0; i < t.folders.size(); ++i)
        {
            const std::string file = t.folders[i] + "/README.md";
            Readme r = ReadReadmeAt(root / file);
            if (!r.found)
            {
                problems.push_back({"", 0, name + " has no " + file + " (what it offers, its public headers, the "
                                                  "libraries it uses)"});
                continue;
            }
            if (r.heading != name)
                problems.push_back({file, 1, "a README of " + name + " is headed \"# " + name + "\""});
            if (r.lines > kReadmeLines)
                problems.push_back({file, 1, "has " + std::to_string(r.lines) + " lines; a README says in at most " +
                                                 std::to_string(kReadmeLines) + " what " + name +
                                                 " offers, its public headers and what it uses (the rest goes to "
                                                 "docs/libraries.md)"});
            if (i > 0)
                continue;
            if (r.purpose.empty())
                problems.push_back({file, 1, "says nothing of what " + name + " offers"});
            else if (r.purpose.size() > kPurposeLength)
                problems.push_back({file, 1, "its first paragraph, the libraries table's purpose of " + name +
                                                 ", is a line of at most " + std::to_string(kPurposeLength) +
                                                 " characters"});
            // All DEPS are compared, outside libraries included, although the libraries table
            // leaves those out.
            if (!r.hasUses || !SameNames(r.uses, t.deps))
                problems.push_back({file, 1, "its \"Uses:\" line must list " + name + "'s DEPS: " + Quoted(t.deps)});
            // The README names them from the library's first folder, or from
            // the top of the tree ("all" for the first folder whole).
            std::vector<std::string> listed;
            for (const std::string& n : r.publics)
            {
                // With the first folder "Runtime/Geometry", "Ray.h" becomes
                // "Runtime/Geometry/Ray.h" if that exists. A name not found there is compared as
                // written, so a wrong one shows up as a difference in the lists.
                if (n == "all")
                    listed.push_back(t.folders[0]);
                else if (fs::exists(root / t.folders[0] / n))
                    listed.push_back(t.folders[0] + "/" + n);
                else
                    listed.push_back(n);
            }
            // Tools have no public headers to state, so the line is asked of libraries alone.
            if (t.kind == "library" && (!r.hasPublic || !SameNames(listed, t.publics)))
                problems.push_back({file, 1, "its \"Public headers:\" line must list " + name +
                                                 "'s PUBLIC headers (cmake/Libraries.cmake): " + Quoted(t.publics)});
        }
    }
    return problems;
}

std::string LibrariesTable(const Manifest& manifest, const fs::path& root)
{
    std::string out = "| Library | Folders | Purpose | Depends on |\n|---|---|---|---|\n";
    for (const std::string& name : manifest.order)
    {
        const Target& t = manifest.targets.at(name);
        if (!HasReadme(t))
            continue;
        // The last column shows dependencies inside the tree; outside libraries are filtered out
        // here.
        std::vector<std::string> ours;
        for (const std::string& d : t.deps)
            if (manifest.targets.count(d))
                ours.push_back(d);
        std::string purpose = ReadReadmeAt(root / (t.folders[0] + "/README.md")).purpose;
        // A bare '|' would end the table cell. The search goes on two characters further, behind
        // the "\\|" just written, as it would otherwise find the same bar again and never finish.
        for (size_t p = purpose.find('|'); p != std::string::npos; p = purpose.find('|', p + 2))
            purpose.replace(p, 1, "\\|");
        out += "| `" + name + "` | " + Quoted(t.folders) + " | " + purpose + " | " + Quoted(ours) + " |\n";
    }
    return out;
}

// Looks at dependencies between the top folders directly below `root`. An arrow points from the
// user's folder to the used library's; it is returned when some library in the target folder in
// turn reaches the user. `arrows` receives the number of different arrows, returned or not.
std::vector<FolderArrow> BackUpArrows(const Manifest& manifest, const std::string& root, int& arrows)
{
    auto isLibrary = [&](const std::string& name) {
        auto it = manifest.targets.find(name);
        return it != manifest.targets.end() && it->second.kind == "library";
    };
    // Each library's top folders, and the libraries of each top folder.
    std::map<std::string, std::set<std::string>> tops, members;
    for (const std::string& name : manifest.order)
    {
        if (!isLibrary(name))
            continue;
        for (const std::string& f : manifest.targets.at(name).folders)
        {
            // The folder is cut after the first level below the root: for "Runtime",
            // "Runtime/Math/Simd" gives "Runtime/Math". Without a further slash find gives npos,
            // the length stays huge and substr takes the rest. A library lying in the root itself
            // has the root as its top folder.
            std::string top;
            if (f == root)
                top = root;
            else if (IsUnder(f, root))
                top = root + "/" + f.substr(root.size() + 1, f.find('/', root.size() + 1) - root.size() - 1);
            else
                continue;
            tops[name].insert(top);
            members[top].insert(name);
        }
    }
    // The libraries each library reaches through its DEPS (memoised; a cycle,
    // which Check reports, is cut where it closes).
    std::map<std::string, std::set<std::string>> below;
    std::function<const std::set<std::string>&(const std::string&)> reach =
        [&](const std::string& name) -> const std::set<std::string>& {
        if (auto it = below.find(name); it != below.end())
            return it->second;
        below[name];  // on the path: a cycle back here reaches nothing more
        std::set<std::string> all;
        // A dependency already reached through an earlier one brought its own dependencies along,
        // so it is not followed again.
        for (const std::string& d : manifest.targets.at(name).deps)
            if (isLibrary(d) && all.insert(d).second)
            {
                const std::set<std::string>& more = reach(d);
                all.insert(more.begin(), more.end());
            }
        return below[name] = std::move(all);
    };
    std::map<std::pair<std::string, std::string>, FolderArrow> back;
    std::set<std::pair<std::string, std::string>> all;
    for (const auto& [user, userTops] : tops)
        for (const std::string& used : manifest.targets.at(user).deps)
        {
            // Misses for targets that are no libraries and for libraries with no folder under the
            // root; neither has a place among the folders.
            auto usedTops = tops.find(used);
            if (usedTops == tops.end())
                continue;
            for (const std::string& from : userTops)
                for (const std::string& to : usedTops->second)
                {
                    if (from == to)
                        continue;
                    all.insert({from, to});
                    // Say Mesh in Graphics uses Vec in Math, and Curve, also in Math, reaches
                    // Mesh: the arrow from Graphics to Math is then noted with Mesh, Vec and
                    // Curve. The first such library is enough to show why, hence the break.
                    for (const std::string& above : members[to])
                        if (reach(above).count(user))
                        {
                            FolderArrow& arrow = back[{from, to}];
                            arrow.from = from;
                            arrow.to = to;
                            arrow.uses.push_back({user, used, above});
                            break;
                        }
                }
        }
    arrows = static_cast<int>(all.size());
    std::vector<FolderArrow> out;
    // Moves the arrows out in the order of their folder pairs, so the result is sorted by `from`
    // and then `to`.
    for (auto& [key, arrow] : back)
        out.push_back(std::move(arrow));
    return out;
}

// One line for each library in the order of the manifest; a library without public headers says
// "none", so it is not mistaken for one left out.
std::string PublicHeaders(const Manifest& manifest)
{
    std::string out;
    for (const std::string& name : manifest.order)
    {
        const Target& t = manifest.targets.at(name);
        if (t.kind != "library")
            continue;
        std::string list;
        for (const std::string& p : t.publics)
            list += (list.empty() ? "" : ", ") + p;
        out += name + ": " + (list.empty() ? "none" : list) + "\n";
    }
    return out;
}

std::string Format(const Problem& problem)
{
    // Problems with declarations belong to no file and are shown as bare text; the others begin
    // with the file and line, the line being 0 when the file could not be read.
    if (problem.file.empty())
        return problem.text;
    return problem.file + ":" + std::to_string(problem.line) + ": " + problem.text;
}
}  // namespace layering
