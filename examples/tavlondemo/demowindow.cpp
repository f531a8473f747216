#include "demowindow.h"

#include "productmodel.h"
#include "ratingdelegate.h"

#include "TavlonGrid.h"
#include "gridbandedtablecolumn.h"
#include "gridbandedtableview.h"
#include "gridtableband.h"
#include "TavlonDBGrid.h"
#include "griddelegateadaptereditorrepository.h"
#include "grideditorchoice.h"
#include "gridmodelrow.h"
#include "gridnumericeditorrepository.h"
#include "gridsummary.h"
#include "gridupdateguard.h"
#include "modeldatabinding.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QUuid>
#include <QVBoxLayout>

using namespace Tavlon;

namespace {

const char *const colours[] = {"black", "zinc", "brass", "steel", "red"};
const char *const supplierNames[] = {"Acme Fasteners", "Boltworks", "Northern Steel", "Rivet & Co", "Zinc Supply"};
const int supplierCount = 5;

// A small swatch of the part's colour, as PNG bytes.
QByteArray swatch(int colour)
{
    static const QRgb rgb[] = {0x202020, 0xa8b0b8, 0xb5a642, 0x71797e, 0xc0392b};
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(rgb[colour]);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool exec(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    return query.exec(statement);
}

// The suppliers, made once beside the parts.
bool fillSuppliers(QSqlDatabase &db)
{
    if (!exec(db, QStringLiteral("create table %1 (id integer primary key, name text not null)")
                      .arg(DemoWindow::supplierTableName())))
        return false;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into %1 values (?, ?)").arg(DemoWindow::supplierTableName()));
    for (int i = 0; i < supplierCount; ++i) {
        insert.addBindValue(i + 1);
        insert.addBindValue(QLatin1String(supplierNames[i]));
        if (!insert.exec())
            return false;
    }
    return true;
}

// A few thousand rows of a key, a required text, a number, a text, a supplier
// key and a picture; every seventh part has no picture.
bool fillParts(QSqlDatabase &db)
{
    static const char *const names[] = {"Bolt", "Nut", "Washer", "Bracket", "Hinge", "Spring", "Clamp", "Rivet"};
    if (!exec(db, QStringLiteral("create table %1 (id integer primary key, name text not null, "
                                 "price real, colour text, supplier integer, picture blob)")
                      .arg(DemoWindow::tableName())))
        return false;
    QByteArray swatches[5];
    for (int i = 0; i < 5; ++i)
        swatches[i] = swatch(i);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into %1 values (?, ?, ?, ?, ?, ?)").arg(DemoWindow::tableName()));
    for (int i = 1; i <= 3000; ++i) {
        insert.addBindValue(i);
        insert.addBindValue(QStringLiteral("%1 %2").arg(QLatin1String(names[i % 8])).arg(i));
        insert.addBindValue(double((i * 37) % 10000) / 100.0);
        insert.addBindValue(QLatin1String(colours[i % 5]));
        insert.addBindValue(i % supplierCount + 1);
        insert.addBindValue(i % 7 == 0 ? QVariant(QVariant::ByteArray) : QVariant(swatches[i % 5]));
        if (!insert.exec())
            return false;
    }
    return true;
}

// Makes what the file lacks: a first run gets both tables; a file from a run
// before the supplier and picture columns keeps its parts and gains the columns.
bool prepareDatabase(QSqlDatabase &db)
{
    const QStringList tables = db.tables();
    if (!db.transaction())
        return false;
    bool ok = tables.contains(DemoWindow::supplierTableName()) || fillSuppliers(db);
    if (ok && !tables.contains(DemoWindow::tableName()))
        ok = fillParts(db);
    else if (ok) {
        const QSqlRecord record = db.record(DemoWindow::tableName());
        if (!record.contains(QStringLiteral("supplier")))
            ok = exec(db, QStringLiteral("alter table %1 add column supplier integer").arg(DemoWindow::tableName()))
                && exec(db, QStringLiteral("update %1 set supplier = id % %2 + 1")
                                .arg(DemoWindow::tableName())
                                .arg(supplierCount));
        if (ok && !record.contains(QStringLiteral("picture")))
            ok = exec(db, QStringLiteral("alter table %1 add column picture blob").arg(DemoWindow::tableName()));
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace

QString DemoWindow::tableName()
{
    return QStringLiteral("parts");
}

QString DemoWindow::supplierTableName()
{
    return QStringLiteral("suppliers");
}

DemoWindow::DemoWindow(const QString &databaseFile, QWidget *parent)
    : QMainWindow(parent)
    , m_model(new ProductModel(5000, this))
    , m_tabs(nullptr)
    , m_dbGrid(nullptr)
    , m_grid(nullptr)
    , m_bandedAction(nullptr)
    , m_suppliers(nullptr)
    , m_ratingDelegate(new RatingDelegate(this))
{
    setWindowTitle(tr("Tavlon Grid Demo"));

    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Quit"), qApp, &QApplication::quit, QKeySequence::Quit);
    QMenu *viewMenu = menuBar()->addMenu(tr("&View"));
    m_bandedAction = viewMenu->addAction(tr("&Banded Columns"), this, [this](bool on) { setBanded(on); });
    m_bandedAction->setCheckable(true);
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&About Tavlon Grid"), this, &DemoWindow::showAbout);

    // The grid makes its native window at once, which not every platform can move
    // to another parent later: its parents are in place first.
    m_tabs = new QTabWidget;
    setCentralWidget(m_tabs);
    auto *databasePage = new QWidget;
    m_tabs->addTab(databasePage, tr("&Database"));
    auto *central = new QWidget;
    m_tabs->addTab(central, tr("&Products"));
    m_dbGrid = new DBGrid(databasePage);
    auto *databaseLayout = new QVBoxLayout(databasePage);
    databaseLayout->setContentsMargins(8, 8, 8, 8);
    databaseLayout->addWidget(m_dbGrid);
    setUpDatabaseGrid(databaseFile);

    m_grid = new Grid(central);
    m_grid->setViewType(Grid::TableView);
    setUpView();

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_grid);
    m_dbGrid->setFocus();

    connect(m_tabs, &QTabWidget::currentChanged, this, &DemoWindow::showStatus);
    showStatus();
    resize(1300, 640);
}

DemoWindow::~DemoWindow()
{
    // The view ungroups its columns as it is destroyed, after this window has stopped being one.
    GridTableView *view = m_grid->view<GridTableView>();
    disconnect(view, nullptr, this, nullptr);
    disconnect(view->controller(), nullptr, this, nullptr);
    disconnect(m_tabs, nullptr, this, nullptr);
    GridTableView *database = m_dbGrid->view<GridTableView>();
    disconnect(database, nullptr, this, nullptr);
    disconnect(database->controller(), nullptr, this, nullptr);
    // The view holds a copy of the connection: the grid goes before it.
    delete m_dbGrid;
    m_dbGrid = nullptr;
    delete m_suppliers;
    m_suppliers = nullptr;
    QSqlDatabase::removeDatabase(m_connection);
}

void DemoWindow::setUpDatabaseGrid(const QString &databaseFile)
{
    m_dbGrid->setViewType(DBGrid::DBTableView);
    auto *view = m_dbGrid->view<DBGridTableView>();
    view->options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    // The table's few columns share the window's width.
    view->options()->setColumnAutoWidth(true);
    m_connection = QStringLiteral("tavlondemo-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(databaseFile);
        if (db.open() && !prepareDatabase(db))
            qWarning("tavlon-demo: cannot fill %s", qPrintable(databaseFile));
        view->setDatabase(db);
        m_suppliers = new QSqlTableModel(nullptr, db);
        m_suppliers->setTable(supplierTableName());
        m_suppliers->select();
    }
    if (!view->setTableName(tableName()))
        qWarning("tavlon-demo: cannot open %s", qPrintable(databaseFile));
    m_databaseName = QFileInfo(databaseFile).fileName();
    connect(view->controller(), &GridModelController::changed, this, &DemoWindow::showStatus);
    connect(view, &GridTableView::focusRowChanged, this, &DemoWindow::showStatus);
    const int widths[] = {70, 220, 90, 120, 160, 90};
    for (int i = 0; i < view->columnCount() && i < 6; ++i) {
        auto *column = qobject_cast<GridTableColumn *>(view->column(i));
        column->setWidth(widths[i]);
        // The name and colour are text: read from the left.
        if (i == 1 || i == 3)
            column->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The supplier cells hold a supplier's key and show its name; the popup lists the suppliers.
    if (auto *supplier = qobject_cast<GridTableColumn *>(view->column(SupplierColumn))) {
        ModelDataBinding *lookup = supplier->dataBinding();
        lookup->setRelationMode(ModelDataBinding::LookupRelation);
        lookup->setRelationModel(m_suppliers);
        lookup->setRelationKey(0, Qt::DisplayRole, Qt::EditRole);
        lookup->setRelationColumn(Qt::DisplayRole, 1, Qt::DisplayRole);
        supplier->setEditorType(TableEditorType);
    }
    // The pictures are PNG bytes, shown scaled into their cells and edited there.
    if (auto *picture = qobject_cast<GridTableColumn *>(view->column(PictureColumn))) {
        picture->setEditorType(PictureEditorType);
        picture->setTextAlignment(Qt::AlignCenter);
    }
}

void DemoWindow::setBanded(bool banded)
{
    if (banded == isBanded())
        return;
    GridTableView *old = m_grid->view<GridTableView>();
    disconnect(old, nullptr, this, nullptr);
    disconnect(old->controller(), nullptr, this, nullptr);
    m_grid->setViewType(banded ? Grid::BandedTableView : Grid::TableView);
    setUpView();
    m_bandedAction->setChecked(banded);
}

bool DemoWindow::isBanded() const
{
    return m_grid->viewType() == Grid::BandedTableView;
}

void DemoWindow::setUpView()
{
    GridTableView *view = m_grid->view<GridTableView>();
    view->setModel(m_model);
    // Down on the last row adds a product at the bottom.
    view->options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    // Bands first: in a banded view a column's width also sizes its bands.
    if (isBanded())
        setUpBands();
    setUpColumns();
    connect(view, &GridTableView::focusRowChanged, this, &DemoWindow::showFocusedRow);
    // Sorting and editing move the focused product without a focus change.
    connect(view->controller(), &GridModelController::changed, this, &DemoWindow::showFocusedRow);
}

void DemoWindow::setUpBands()
{
    auto *view = m_grid->view<GridBandedTableView>();
    GridViewUpdateLocker update(view);
    // The model made one band for all columns; the tree replaces it.
    view->removeBand(0);
    struct Leaf
    {
        const char *caption;
        int parent;
        QVector<int> columns;
    };
    GridTableBand *product = view->addBand(tr("Product"));
    GridTableBand *supply = view->addBand(tr("Supply"));
    GridTableBand *text = view->addBand(tr("Text"));
    const Leaf leaves[] = {
        {"Item", view->bandIndex(product), {ProductModel::Code, ProductModel::Product, ProductModel::Category}},
        {"Stock", view->bandIndex(product), {ProductModel::Price, ProductModel::Quantity, ProductModel::InStock}},
        {"Supplier", view->bandIndex(supply), {ProductModel::Supplier, ProductModel::Opens}},
        {"Dates", view->bandIndex(supply), {ProductModel::Added, ProductModel::Updated}},
    };
    QVector<GridTableBand *> made;
    for (const Leaf &leaf : leaves) {
        GridTableBand *band = view->addBand(tr(leaf.caption));
        band->setParentBandIndex(leaf.parent);
        for (int column : leaf.columns)
            qobject_cast<GridBandedTableColumn *>(view->column(column))->setBandIndex(view->bandIndex(band));
        made.append(band);
    }
    // The tags take a second line under the item's name and category.
    auto *tags = qobject_cast<GridBandedTableColumn *>(view->column(ProductModel::Tags));
    tags->setBandIndex(view->bandIndex(made.first()));
    tags->setRowIndex(1);
    for (int column : {ProductModel::Notes, ProductModel::Description})
        qobject_cast<GridBandedTableColumn *>(view->column(column))->setBandIndex(view->bandIndex(text));
    for (int i = 0; i < view->bandCount(); ++i)
        view->band(i)->setTextAlignment(Qt::AlignCenter);
}

void DemoWindow::setUpColumns()
{
    GridTableView *view = m_grid->view<GridTableView>();
    // The first column also carries the group indent.
    const int widths[ProductModel::ColumnCount]
        = {80, 150, 90, 120, 90, 60, 110, 90, 95, 80, 170, 120, 100, 70, 80, 90};
    // Backwards, so that in the banded view the first band row, sized last, sets its band's width.
    for (int i = view->columnCount() - 1; i >= 0; --i) {
        auto *column = qobject_cast<GridTableColumn *>(view->column(i));
        view->setColumnWidth(column, widths[i]);
        if (i == ProductModel::Product || i == ProductModel::Category || i == ProductModel::Tags
            || i == ProductModel::Supplier)
            column->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (i == ProductModel::InStock)
            column->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // Typing into a text or number cell replaces its value, as in a spreadsheet.
        if (i < ProductModel::InStock)
            if (GridEditorRepositoryBase *repository = column->editorRepository())
                repository->setAutoSelect(true);
    }
    // Notes span lines: they wrap in their cells and are edited as multi-line text.
    auto *notes = qobject_cast<GridTableColumn *>(view->column(ProductModel::Notes));
    notes->setEditorType(MemoEditorType);
    notes->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The supplier cells hold a key and show the supplier's name; the editor
    // lists the suppliers and writes the picked one's key.
    auto *supplier = qobject_cast<GridTableColumn *>(view->column(ProductModel::Supplier));
    ModelDataBinding *lookup = supplier->dataBinding();
    lookup->setRelationMode(ModelDataBinding::LookupRelation);
    lookup->setRelationModel(ProductModel::createSupplierModel(this));
    lookup->setRelationKey(0, Qt::DisplayRole, Qt::EditRole);
    lookup->setRelationColumn(Qt::DisplayRole, 1, Qt::DisplayRole);
    supplier->setEditorType(ComboBoxEditorType);
    // Descriptions are longer still: the cell shows an icon, the text opens in a popup.
    auto *description = qobject_cast<GridTableColumn *>(view->column(ProductModel::Description));
    description->setEditorType(BlobEditorType);
    description->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Photos hold pixmaps and get the picture popup by themselves; labels are
    // PNG bytes, shown scaled into the cell and edited in it.
    qobject_cast<GridTableColumn *>(view->column(ProductModel::Label))->setEditorType(PictureEditorType);
    // Ratings are painted and edited by a Qt delegate of the demo's own.
    auto *rating = qobject_cast<GridTableColumn *>(view->column(ProductModel::Rating));
    rating->setEditorType(DelegateAdapterEditorType);
    rating->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (auto *adapter = dynamic_cast<GridDelegateAdapterEditorRepository *>(rating->editorRepository()))
        adapter->setDelegate(m_ratingDelegate);
    // Prices and quantities need wider ranges than a new number column allows.
    auto *price = qobject_cast<GridTableColumn *>(view->column(ProductModel::Price));
    if (auto *numbers = dynamic_cast<GridNumericEditorRepository *>(price->editorRepository()))
        numbers->setRange(0, 100000);
    auto *quantity = qobject_cast<GridTableColumn *>(view->column(ProductModel::Quantity));
    if (auto *numbers = dynamic_cast<GridNumericEditorRepository *>(quantity->editorRepository())) {
        numbers->setRange(0, 1000000);
        numbers->setDecimals(0);
    }
    // Most expensive first.
    price->setSortOrder(GridSortEntry::Descending);

    // The number of products, their average price and the largest stock under
    // the rows, and each category's units in stock.
    view->options()->setFooterVisible(true);
    view->options()->setGroupFootersVisible(true);
    GridSummary *summary = view->controller()->summary();
    // Calculated once, for all four.
    GridUpdateGuard<GridSummary, &GridSummary::beginUpdate, &GridSummary::endUpdate> update(summary);
    summary->setFooterSummary(ProductModel::Product, Qt::DisplayRole, GridSummary::Count);
    summary->setFooterSummary(ProductModel::Price, Qt::DisplayRole, GridSummary::Average);
    summary->setFooterSummary(ProductModel::Quantity, Qt::DisplayRole, GridSummary::Maximum);
    summary->setGroupSummaryAll(ProductModel::Quantity, Qt::DisplayRole, GridSummary::Sum);
    // Products by category; the first category opens, the others show their group rows.
    qobject_cast<GridTableColumn *>(view->column(ProductModel::Category))->setGroupIndex(0);
    if (GridModelRow *first = view->controller()->row(0))
        first->setExpanded(true);
}

void DemoWindow::showFocusedRow()
{
    if (m_tabs->currentIndex() != ProductsTab)
        return;
    const int row = m_grid->view<GridTableView>()->focusedRowIndex();
    if (row >= 0)
        statusBar()->showMessage(tr("Row %1 of %2").arg(row + 1).arg(m_model->rowCount()));
    else
        statusBar()->showMessage(tr("%n products", nullptr, m_model->rowCount()));
}

void DemoWindow::showStatus()
{
    if (m_tabs->currentIndex() == ProductsTab) {
        showFocusedRow();
        return;
    }
    auto *view = m_dbGrid ? m_dbGrid->view<DBGridTableView>() : nullptr;
    if (!view || !view->model()) {
        statusBar()->showMessage(tr("No table open in %1").arg(m_databaseName));
        return;
    }
    const int rows = view->controller()->sortedRowCount();
    const int focused = view->focusedRowIndex();
    if (focused >= 0 && focused < rows)
        statusBar()->showMessage(tr("Row %1 of %2 in %3").arg(focused + 1).arg(rows).arg(m_databaseName));
    else
        statusBar()->showMessage(tr("%n rows in %1", nullptr, rows).arg(m_databaseName));
}

void DemoWindow::showAbout()
{
    QMessageBox::about(this, tr("About Tavlon Grid"),
        tr("Tavlon Grid %1\nA data grid for Qt applications.").arg(QStringLiteral("1.2")));
}
