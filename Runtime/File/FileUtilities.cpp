/*
 * Moves files and folders after checking the destination, and looks up the application folder
 * without requiring a running file system.
 */
#include "Runtime/File/FileUtilities.h"

#include "Runtime/File/FileVFS.h"
#include "Runtime/File/RetriableOperation.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Keeps only the two path pointers, so the strings must outlive the operation.
class MoveFileOrDirectoryRetriableOperation : public RetriableOperation
{
public:
    MoveFileOrDirectoryRetriableOperation(const char* from, const char* to) : m_From(from), m_To(to) {}
    bool Execute() override
    {
        FileSystemEntry source(m_From);
        FileSystemEntry destination(m_To);
        return source.Move(destination);
    }

private:
    const char* m_From;
    const char* m_To;
};
}

bool MoveFileOrDirectory(const char* from, const char* to)
{
    const LudraStr target(to);
    const size_t slash = target.rfind('/');
    // A target with no slash, or with its only slash at the start, gives an empty folder name and
    // skips the folder check.
    const LudraStr folder = slash == LudraStr::npos ? LudraStr() : target.substr(0, slash);
    if (!folder.empty() && !IsDirectoryCreated(folder.c_str()))
        return false;
    if (ToLower(from) != ToLower(to) && IsDirectoryCreated(to))
        return false;
    MoveFileOrDirectoryRetriableOperation operation(from, to);
    // Executed directly and not through Perform, so the move is tried once.
    return operation.Execute();
}

LudraStr GetApplicationFolder()
{
    // Before the file system starts and after it stops there is no folder.
    const FileSystem* fileSystem = GetFileSystemPtr();
    return fileSystem != nullptr ? fileSystem->GetApplicationFolder() : LudraStr();
}
