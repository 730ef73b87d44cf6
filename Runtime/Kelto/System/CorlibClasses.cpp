/*
 * Opens the core library's classes beyond the root ones by asking ClassOf for each record and
 * dropping the result. DeclareCorlib calls this as its last step, so the root classes, the
 * primitives and the generic definitions have been asked for by then. The includes supply the
 * complete types that ClassOf is instantiated with, so a class added to the list needs its header
 * here as well.
 */
#include "Runtime/Kelto/System/CorlibClasses.h"

#include "Runtime/Kelto/System/Attribute.h"
#include "Runtime/Kelto/System/Collections/ArrayList.h"
#include "Runtime/Kelto/System/Collections/Hashtable.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Collections/Stack.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Diagnostics/StackTrace.h"
#include "Runtime/Kelto/System/Diagnostics/Stopwatch.h"
#include "Runtime/Kelto/System/IO/File.h"
#include "Runtime/Kelto/System/IO/Stream.h"
#include "Runtime/Kelto/System/Net/Sockets/Socket.h"
#include "Runtime/Kelto/System/Net/Sockets/TcpClient.h"
#include "Runtime/Kelto/System/Security/Cryptography/MD5.h"
#include "Runtime/Kelto/System/Text/StringBuilder.h"
#include "Runtime/Kelto/System/Threading/Thread.h"

namespace Kelto
{
void DeclareCorlibClasses()
{
    // Bases and interfaces stand ahead of the classes built on them: IEnumerator before
    // CoroutineEnumerator, Stream before MemoryStream, IList before ArrayList, IDictionary before
    // Hashtable. Keep to that when adding one.
    ClassOf<System::IDisposable>();
    ClassOf<System::Collections::IEnumerator>();
    ClassOf<CoroutineEnumerator>();
    ClassOf<System::Delegate>();
    ClassOf<System::MulticastDelegate>();
    ClassOf<System::Text::StringBuilder>();
    ClassOf<System::Text::Encoding>();
    ClassOf<System::Text::UTF8Encoding>();
    ClassOf<System::Security::Cryptography::MD5>();
    ClassOf<System::IO::File>();
    ClassOf<System::IO::Stream>();
    ClassOf<System::IO::MemoryStream>();
    ClassOf<System::Threading::Thread>();
    ClassOf<System::Net::Sockets::NetworkStream>();
    ClassOf<System::Net::Sockets::Socket>();
    ClassOf<System::Net::Sockets::TcpClient>();
    ClassOf<System::Net::Sockets::TcpListener>();
    ClassOf<System::Diagnostics::StackFrame>();
    ClassOf<System::Attribute>();
    ClassOf<System::ObsoleteAttribute>();
    ClassOf<System::Collections::Stack>();
    ClassOf<System::Collections::IList>();
    ClassOf<System::Collections::ArrayList>();
    ClassOf<System::Collections::IDictionary>();
    ClassOf<System::Collections::Hashtable>();
    ClassOf<System::Diagnostics::StackTrace>();
    ClassOf<System::Diagnostics::Stopwatch>();
}
}  // namespace Kelto
