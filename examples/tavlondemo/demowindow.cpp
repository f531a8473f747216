#include "demowindow.h"

#include "gridgraphicsite.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QVBoxLayout>

DemoWindow::DemoWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_grid(new Tavlon::GridGraphicSite)
{
    setWindowTitle(tr("Tavlon Grid Demo"));

    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Quit"), qApp, &QApplication::quit, QKeySequence::Quit);
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&About Tavlon Grid"), this, &DemoWindow::showAbout);

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_grid);
    setCentralWidget(central);

    statusBar()->showMessage(tr("Ready"));
    resize(900, 600);
}

void DemoWindow::showAbout()
{
    QMessageBox::about(this, tr("About Tavlon Grid"),
        tr("Tavlon Grid %1\nA data grid for Qt applications.").arg(QStringLiteral("1.2")));
}
