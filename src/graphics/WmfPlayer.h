// Playback of Windows metafiles (placeable or plain) onto a QPainter, their natural size and a record dump for tests.
#pragma once
#include "graphics/PlaybackBudget.h"
#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace WmfPlayer {

// Draws the metafile scaled into target (painter coordinates). Returns false with a reason in error when the
// header is not a Windows metafile or a record is malformed; records before the fault are drawn. A playback
// that spends its budget stops there: the rest is skipped and error says so.
bool Play(QPainter& painter, const QByteArray& bytes, const QRectF& target, QString* error,
          const PlaybackBudget& budget = PlaybackBudget());

// Checks the header and the record list up to the end-of-file record without drawing: false with the
// reason Play would give for a damaged or truncated file.
bool Check(const QByteArray& bytes, QString* error);

// Size in pixels at 96 dpi: from the placeable header's box and units per inch, else from the window extent.
std::optional<QSizeF> NaturalSize(const QByteArray& bytes);

// The metafile as a placeable one: a plain file gets the placeable header made from the window and mapping
// mode it sets first (so it plays exactly as before); a placeable file comes back as it is. Nothing when the
// file is not a Windows metafile, sets no window or its window does not fit the header's 16-bit box.
std::optional<QByteArray> WithPlaceableHeader(const QByteArray& bytes);

// True when the bytes start with the placeable-metafile header.
bool IsPlaceable(const QByteArray& bytes);

// One line per record: its name and parameters, for tests and diagnostics.
QStringList DumpRecords(const QByteArray& bytes);

} // namespace WmfPlayer
