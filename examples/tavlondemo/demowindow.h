#pragma once

#include <QMainWindow>

namespace Tavlon {
class GridGraphicSite;
}

class DemoWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DemoWindow(QWidget *parent = nullptr);

private:
    void showAbout();

    Tavlon::GridGraphicSite *m_grid; // child widget
};
