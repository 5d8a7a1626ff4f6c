// TSplashform: the About box.
#pragma once
#include <QDate>
#include <QDialog>

class TSplashform : public QDialog {
    Q_OBJECT
public:
    explicit TSplashform(QWidget* parent = nullptr);

    static QString VersionString();   // "3.3h"
    static QString WebSite();
    static QDate BuildDate();          // the day of the build
    // "64-bit version" or "32-bit version": the word size this build really has.
    static QString WordSizeText();
};
