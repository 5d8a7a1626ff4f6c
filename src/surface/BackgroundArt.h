// Loading background art for the card: the picture as the file gives it, turned a quarter for a vertical card.
#pragma once
#include <QString>

class TPicture;

// Loads `fileName` into `picture` (the kind follows the extension). For a vertical card the result is a
// bitmap of trunc(P x 3.5) x trunc(P x 2) pixels (P = screen pixels per inch) holding the picture — a
// ".wmf" file drawn at its own size at (0, 0), any other picture's image taken whole — turned a quarter
// clockwise. Returns false when loading failed; whatever was loaded before the failure stays.
bool LoadBackgroundArt(const QString& fileName, bool verticalCard, TPicture& picture);
