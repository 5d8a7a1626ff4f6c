// The panel's operations that go through the object stream; the stream layer installs the implementation.
#include "surface/ObjectStreamOps.h"

namespace ObjectStream {
namespace {
IObjectStreamOps* g_ops = nullptr;
}
IObjectStreamOps* Get() { return g_ops; }
void Install(IObjectStreamOps* ops) { g_ops = ops; }
} // namespace ObjectStream
