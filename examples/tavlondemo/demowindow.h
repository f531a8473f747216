#pragma once

#include <QMainWindow>

class ProductModel;

namespace Tavlon {
class Grid;
}

// The demo's main window: a grid over a product list.
class DemoWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DemoWindow(QWidget *parent = nullptr);
    ~DemoWindow() override;

    Tavlon::Grid *grid() const { return m_grid; }
    // Shows the products in a banded view with a two-level band tree, or in the table view.
    void setBanded(bool banded);
    bool isBanded() const;

private:
    void setUpView();
    void setUpColumns();
    void setUpBands();
    void showAbout();
    void showFocusedRow();

    ProductModel *m_model; // child object
    Tavlon::Grid *m_grid; // child widget
    QAction *m_bandedAction; // child object
};
