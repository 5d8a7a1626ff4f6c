// Reading whole files with an upper bound on their size.
#pragma once
#include <QByteArray>

class QIODevice;

// Everything left in `device`, up to `cap` bytes and at most one step past it (so a caller
// can tell a file that is too large). Read in steps: a single read of `cap` bytes would
// allocate and clear the whole cap for every small file.
QByteArray ReadCapped(QIODevice& device, qint64 cap);
