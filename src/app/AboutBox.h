// TSplashform: the About box.
#pragma once
#include <QDialog>

class TSplashform : public QDialog {
    Q_OBJECT
public:
    explicit TSplashform(QWidget* parent = nullptr);

    static QString VersionString();   // "3.3h"
    static QString WebSite();
};
