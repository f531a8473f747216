/*
 * Checks the combo box editor in its two roles: painting a cell without a widget, and editing
 * through a QComboBox. The painting tests render into an image and look at which pixel columns
 * carry ink. The editing tests load a value with setEditValue, and its type decides what the box
 * shows: a list or map becomes entries and is answered by index, while a key in a lookup column
 * selects a row of the relation model and is answered by key. ComboFixture and LookupFixture
 * supply the site, repository and editor for each test.
 */
#include "../core/editorfixture.h"
#include "gridcolumnbase.h"
#include "grideditorrepository.h"
#include "grideditorrepository_p.h"

#include "gridcomboboxeditor.h"
#include "gridcomboboxeditorrepository.h"
#include "grideditorvalidator.h"
#include "gridstringeditorrepository.h"
#include "modeldatabinding.h"
#include "testsupport.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QStandardItemModel>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Icon placement bits of a painted value, as columns take them.

// A combo-box editor on a counting site of the fixture's first column.
struct ComboFixture : EditorFixture
{
    // Members are built in this order and destroyed in reverse. The editor needs both the site and
    // the repository, so it must stay last.
    TestEditorSite site {view, 0};
    GridComboBoxEditorRepository repository {view};
    QScopedPointer<GridEditor> editor {repository.createEditor(&site)};

    ModelDataBinding *binding() const { return view->column(0)->dataBinding(); }
    // The cast is unchecked. The tests call this after setEditValue, when the editor has its
    // widget; a pointer taken before destroyWidget must not be used after it.
    QComboBox *box() const { return static_cast<QComboBox *>(editor->editWidget()); }
};

// Relation rows (7, "seven") and (9, "nine"): keys in column 0, names in column 1.
struct LookupFixture : ComboFixture
{
    QStandardItemModel relation {2, 2};

    LookupFixture()
    {
        // Written under the default edit role. QStandardItemModel answers the display role from
        // the same data, so the key is found under either role named in the binding below.
        relation.setData(relation.index(0, 0), 7);
        relation.setData(relation.index(0, 1), QStringLiteral("seven"));
        relation.setData(relation.index(1, 0), 9);
        relation.setData(relation.index(1, 1), QStringLiteral("nine"));
        binding()->setRelationMode(ModelDataBinding::LookupRelation);
        binding()->setRelationModel(&relation);
        binding()->setRelationKey(0, Qt::DisplayRole, Qt::EditRole);
        binding()->setRelationColumn(Qt::DisplayRole, 1, Qt::DisplayRole);
    }
};

QPixmap redPixmap(int size = 8)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::red);
    return pixmap;
}

// Matches pure opaque red only. A pixel blended with anything else counts as text, so the icon has
// to be painted at its own size, without scaling.
bool isRed(QRgb pixel)
{
    return qAlpha(pixel) == 255 && qRed(pixel) == 255 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}

// The painted columns of the red icon and of the other ink (the text): first and last of each.
struct InkSpans
{
    // -1 means that no such pixel was found.
    int iconFirst = -1, iconLast = -1, textFirst = -1, textLast = -1;
};

// Columns are scanned from left to right, so the first hit fixes the start and each later one
// moves the end. Red in columns 2 to 9 and black in 12 to 40 give 2, 9, 12 and 40. The image must
// start out transparent, because any pixel that is not fully transparent counts as ink.
InkSpans inkSpans(const QImage &image)
{
    InkSpans spans;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            int &first = isRed(pixel) ? spans.iconFirst : spans.textFirst;
            int &last = isRed(pixel) ? spans.iconLast : spans.textLast;
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return spans;
}

} // namespace

class tst_GridComboBoxEditor : public QObject
{
    Q_OBJECT

private slots:
    void paintsTheIconByItsAppearance_data();
    void paintsTheIconByItsAppearance();
    void paintsOverTheWholeCell_data();
    void paintsOverTheWholeCell();
    void paintElidesAtTheRight();
    void penFollowsTheCellState_data();
    void penFollowsTheCellState();

    void listValuesFillTheBox_data();
    void listValuesFillTheBox();
    void onlyTheFirstPickRepaintsTheView();
    void typedTextPicksAnEntryAndAddsNone();
    void mapListsItsKeysInOrderWithIcons();
    void otherValuesLoadNothing_data();
    void otherValuesLoadNothing();
    void otherValueKeepsTheItemsOfTheLastList();

    void lookupColumnShowsTheRelationModel();
    void lookupBoxInsertsNoTypedRow();
    void listAfterLookupLeavesTheRelationRows();
    void lookupKeyWithoutRowSelectsNone();

    void editableOffOnALiveEditor();
    void lineEditGetsTheEditValidator_data();
    void lineEditGetsTheEditValidator();
    void builtInValidatorChecksEveryKeystroke();
    void alignmentReachesTheLineEdit();
};

void tst_GridComboBoxEditor::paintsTheIconByItsAppearance_data()
{
    QTest::addColumn<int>("appearance");
    QTest::addColumn<QString>("place");
    // -1 is no appearance value: it tells the test to leave the setter alone, so the row shows the
    // default.
    QTest::newRow("default") << -1 << "before";
    QTest::newRow("before the text") << int(GridColumnBase::IconBeforeText) << "before";
    QTest::newRow("after the text") << int(GridColumnBase::IconAfterText) << "after";
    QTest::newRow("none") << int(GridColumnBase::NoIcon) << "none";
}

void tst_GridComboBoxEditor::paintsTheIconByItsAppearance()
{
    QFETCH(int, appearance);
    QFETCH(QString, place);
    ComboFixture f;
    if (appearance >= 0)
        f.repository.setIconApperance(appearance);
    f.repository.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f.editor->setValue(QStringLiteral("Hello"));
    GridCellStyleOption option = cellOption(&f.grid, QRect(0, 0, 120, 20), crispFont());
    option.icon = QIcon(redPixmap());
    option.iconSize = QSize(8, 8);
    // Both colour groups get black text, so whichever group the editor picks, the text cannot be
    // taken for the red icon.
    option.palette.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
    option.palette.setColor(QPalette::Active, QPalette::Text, Qt::black);

    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(crispFont());
    f.editor->paint(&painter, option);
    // The painter must let go of the image before its pixels are read.
    painter.end();

    const InkSpans spans = inkSpans(image);
    // Without this check missing text could pass: textLast would be -1, which is less than any
    // icon column in the "after" case. The icon check further down does the same for iconLast in
    // the "before" case.
    QVERIFY(spans.textFirst >= 0);
    if (place == "none") {
        QCOMPARE(spans.iconFirst, -1);
        return;
    }
    QVERIFY(spans.iconFirst >= 0);
    if (place == "before")
        QVERIFY(spans.iconLast < spans.textFirst);
    else
        QVERIFY(spans.textLast < spans.iconFirst);
}

void tst_GridComboBoxEditor::paintsOverTheWholeCell_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter);
}

// The string editor keeps two pixels off each side; the combo box's label does not.
void tst_GridComboBoxEditor::paintsOverTheWholeCell()
{
    QFETCH(int, alignment);
    ComboFixture f;
    GridStringEditorRepository strings(f.view);
    // The string editor paints the same text with the same option and alignment and serves as the
    // measure for the combo box's margins.
    QScopedPointer<GridEditor> plain(strings.createEditor(&f.site));
    f.repository.setAlignment(Qt::Alignment(alignment));
    strings.setAlignment(Qt::Alignment(alignment));
    f.editor->setValue(QStringLiteral("HH"));
    plain->setValue(QStringLiteral("HH"));
    const GridCellStyleOption option = cellOption(&f.grid, QRect(0, 0, 80, 20), crispFont());

    const QPair<int, int> combo = inkColumns(paintEditor(f.editor.data(), option));
    const QPair<int, int> text = inkColumns(paintEditor(plain.data(), option));
    QVERIFY(combo.first >= 0);
    // On the left the combo box's ink must start exactly two columns earlier, for example at 1
    // when the string editor starts at 3. On the right it must reach at least two columns further,
    // so an end at 75 asks for 77 or more.
    if (alignment & Qt::AlignLeft)
        QCOMPARE(combo.first, text.first - 2);
    else
        QVERIFY2(
            combo.second >= text.second + 2, qPrintable(QStringLiteral("%1 / %2").arg(combo.second).arg(text.second)));
}

void tst_GridComboBoxEditor::paintElidesAtTheRight()
{
    ComboFixture f;
    f.repository.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f.editor->setValue(QStringLiteral("Heavy-duty Thermos with a long name"));
    const QImage cut = paintEditor(f.editor.data(), cellOption(&f.grid, QRect(0, 0, 70, 20), crispFont()));
    const QImage whole = paintEditor(f.editor.data(), cellOption(&f.grid, QRect(0, 0, 400, 20), crispFont()));
    // The uncut text has to reach past the narrow cell's 70 columns, or there would be nothing to
    // elide and the comparisons below would prove nothing.
    QVERIFY(inkColumns(whole).second >= 70);
    // The start of the text stays; its end is replaced within the cell.
    QCOMPARE(cut.copy(0, 0, 30, 20), whole.copy(0, 0, 30, 20));
    // Plain clipping would give exactly the first 70 columns of the wide image. A difference shows
    // that the end was replaced.
    QVERIFY(cut != whole.copy(0, 0, 70, 20));
    // Ink beyond column 60 shows that the elided text still uses the width of the cell and does
    // not stop far too early.
    QVERIFY(inkColumns(cut).second > 60);
    // No tool tip is kept for the cut text.
    QVERIFY(!f.editor->isTextElided());
}

void tst_GridComboBoxEditor::penFollowsTheCellState_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QColor>("pen");
    // Each combination of role and colour group has its own colour, so a pen taken from the wrong
    // group or role is noticed.
    QTest::newRow("plain, active") << false << true << QColor(Qt::blue);
    QTest::newRow("plain, inactive") << false << false << QColor(Qt::darkBlue);
    QTest::newRow("selected, active") << true << true << QColor(Qt::green);
    QTest::newRow("selected, inactive") << true << false << QColor(Qt::darkGreen);
}

void tst_GridComboBoxEditor::penFollowsTheCellState()
{
    QFETCH(bool, selected);
    QFETCH(bool, active);
    QFETCH(QColor, pen);
    ComboFixture f;
    f.editor->setValue(QStringLiteral("HH"));
    GridCellStyleOption option = cellOption(&f.grid, QRect(0, 0, 60, 20), crispFont());
    option.palette.setColor(QPalette::Active, QPalette::Text, Qt::blue);
    option.palette.setColor(QPalette::Inactive, QPalette::Text, Qt::darkBlue);
    option.palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::green);
    option.palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::darkGreen);
    // The state is assigned afresh, which drops whatever flags the option came with. Only the two
    // flags under test are then added.
    option.state = QStyle::State_Enabled;
    if (selected)
        option.state |= QStyle::State_Selected;
    if (active)
        option.state |= QStyle::State_Active;
    const QImage image = paintEditor(f.editor.data(), option);
    // The loop below checks inked pixels only and would pass on an empty image.
    QVERIFY(inkedPixels(image) > 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                QCOMPARE(QColor(image.pixel(x, y)), pen);
}

void tst_GridComboBoxEditor::listValuesFillTheBox_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("string list") << QVariant(QStringList {"a", "b", "c"}) << QStringList {"a", "b", "c"};
    // The entries are shown as the variants' text, so the double 3.5 appears as "3.5".
    QTest::newRow("variant list") << QVariant(QVariantList {1, QStringLiteral("two"), 3.5})
                                  << QStringList {"1", "two", "3.5"};
}

void tst_GridComboBoxEditor::listValuesFillTheBox()
{
    QFETCH(QVariant, value);
    QFETCH(QStringList, items);
    ComboFixture f;
    f.editor->setEditValue(value, false);
    QStringList shown;
    for (int i = 0; i < f.box()->count(); ++i) {
        shown << f.box()->itemText(i);
        QVERIFY(f.box()->itemIcon(i).isNull());
    }
    QCOMPARE(shown, items);
    // Loading a list selects its first entry, and the edit value is that entry's index, not its
    // text.
    QCOMPARE(f.box()->currentIndex(), 0);
    QCOMPARE(f.editor->editValue(), QVariant(0));
    QVERIFY(!f.editor->isModified());
    // Loading is no change of the user's.
    QCOMPARE(f.site.updateTrueCount, 0);

    // A selection set from code changes the box's index just as a user's pick does, so the editor
    // counts it as an edit. During a load the same change must stay silent.
    f.box()->setCurrentIndex(2);
    QCOMPARE(f.editor->editValue(), QVariant(2));
    QCOMPARE(f.editor->editValue().type(), QVariant::Int);
    QVERIFY(f.editor->isModified());
}

void tst_GridComboBoxEditor::onlyTheFirstPickRepaintsTheView()
{
    ComboFixture f;
    f.editor->setEditValue(QStringList {"a", "b", "c"}, false);
    // Taken after the load, so only picks are counted. The first pick raises the count by one, the
    // second leaves it, and the first pick after a new load raises it to before + 2.
    const int before = f.site.updateTrueCount;
    f.box()->setCurrentIndex(2);
    QCOMPARE(f.site.updateTrueCount, before + 1);
    f.box()->setCurrentIndex(1);
    QCOMPARE(f.site.updateTrueCount, before + 1);
    QCOMPARE(f.editor->editValue(), QVariant(1));
    QCOMPARE(f.site.updateFalseCount, 0);

    // A new edit counts its first pick again.
    f.editor->destroyWidget();
    QVERIFY(!f.editor->hasWidget());
    // Without a widget there is no selection to answer from, so the value is -1.
    QCOMPARE(f.editor->editValue(), QVariant(-1));
    f.editor->setEditValue(QStringList {"a", "b", "c"}, false);
    QVERIFY(!f.editor->isModified());
    f.box()->setCurrentIndex(1);
    QCOMPARE(f.site.updateTrueCount, before + 2);
}

// An added entry would be written as an index the model's list does not have.
void tst_GridComboBoxEditor::typedTextPicksAnEntryAndAddsNone()
{
    ComboFixture f;
    f.editor->setEditValue(QStringList {"a", "b", "c"}, false);
    QLineEdit *edit = f.box()->lineEdit();
    // The current entry's text is selected so that typing replaces it. Otherwise "c" would join
    // the "a" already there and match no entry.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("c"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(f.box()->currentIndex(), 2);
    QCOMPARE(f.editor->editValue(), QVariant(2));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("zz"));
    QTest::keyClick(edit, Qt::Key_Return);
    // "zz" matches nothing, so Return leaves the three entries alone and the earlier pick, index
    // 2, still stands.
    QCOMPARE(f.box()->count(), 3);
    QCOMPARE(f.editor->editValue(), QVariant(2));
}

void tst_GridComboBoxEditor::mapListsItsKeysInOrderWithIcons()
{
    ComboFixture f;
    QVariantMap map;
    map.insert(QStringLiteral("b"), redPixmap());
    map.insert(QStringLiteral("a"), QStringLiteral("x"));
    f.editor->setEditValue(map, false);
    QCOMPARE(f.box()->count(), 2);
    // QVariantMap sorts by key, so "a" comes first although "b" was inserted before it. The edit
    // value is an index into this sorted order.
    QCOMPARE(f.box()->itemText(0), QStringLiteral("a"));
    QCOMPARE(f.box()->itemText(1), QStringLiteral("b"));
    QVERIFY(f.box()->itemIcon(0).isNull());
    QVERIFY(!f.box()->itemIcon(1).isNull());
    const QImage icon = f.box()->itemIcon(1).pixmap(8, 8).toImage();
    QVERIFY(isRed(icon.pixel(4, 4)));
    // The pixmap serves as the entry's icon only and is not kept as its user data.
    QVERIFY(f.box()->itemData(1).isNull());
    QCOMPARE(f.box()->currentIndex(), 0);
    QCOMPARE(f.editor->editValue(), QVariant(0));
}

void tst_GridComboBoxEditor::otherValuesLoadNothing_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("double without relation") << QVariant(2.5);
    // An int becomes a key only in a column with a relation. Here the column has none, so 7 loads
    // nothing, just as the text does.
    QTest::newRow("int without relation") << QVariant(7);
    QTest::newRow("string") << QVariant(QStringLiteral("text"));
    QTest::newRow("date") << QVariant(QDate(2021, 5, 3));
    QTest::newRow("invalid") << QVariant();
}

void tst_GridComboBoxEditor::otherValuesLoadNothing()
{
    QFETCH(QVariant, value);
    ComboFixture f;
    // Without a widget the answer is already the int -1.
    QCOMPARE(f.editor->editValue(), QVariant(-1));
    QCOMPARE(f.editor->editValue().type(), QVariant::Int);
    f.editor->setEditValue(value, false);
    // The widget is made even for a value that fills nothing. It stays empty, and the answer keeps
    // the type int that it had without a widget.
    QVERIFY(f.editor->hasWidget());
    QCOMPARE(f.box()->count(), 0);
    QCOMPARE(f.editor->editValue(), QVariant(-1));
    QCOMPARE(f.editor->editValue().type(), QVariant::Int);
}

void tst_GridComboBoxEditor::otherValueKeepsTheItemsOfTheLastList()
{
    ComboFixture f;
    f.editor->setEditValue(QStringList {"a", "b"}, false);
    f.box()->setCurrentIndex(1);
    f.editor->setEditValue(QStringLiteral("b"), false);
    QCOMPARE(f.box()->count(), 2);
    // A plain string is neither a list nor a map, so this load leaves both the entries and the
    // index picked before it untouched.
    QCOMPARE(f.box()->currentIndex(), 1);
}

void tst_GridComboBoxEditor::lookupColumnShowsTheRelationModel()
{
    LookupFixture f;
    f.editor->setEditValue(9, false);
    // The box works on the relation model itself, not on a copy, so whatever the box inserts or
    // removes would change the relation's own rows.
    QCOMPARE(f.box()->model(), &f.relation);
    QCOMPARE(f.box()->modelColumn(), 1);
    // Key 9 is in row 1, so the load turns a key into a row. Reading the edit value goes the other
    // way.
    QCOMPARE(f.box()->currentIndex(), 1);
    QCOMPARE(f.box()->currentText(), QStringLiteral("nine"));
    QCOMPARE(f.editor->editValue(), QVariant(9));
    QVERIFY(!f.editor->isModified());

    // Picking the other row answers its key, not its row number.
    f.box()->setCurrentIndex(0);
    QCOMPARE(f.editor->editValue(), QVariant(7));
    QVERIFY(f.editor->isModified());
    QCOMPARE(f.site.updateTrueCount, 1);
    QCOMPARE(f.relation.rowCount(), 2);
}

void tst_GridComboBoxEditor::lookupBoxInsertsNoTypedRow()
{
    LookupFixture f;
    f.editor->setEditValue(9, false);
    QVERIFY(f.box()->isEditable());
    QCOMPARE(f.box()->insertPolicy(), QComboBox::NoInsert);
    QLineEdit *edit = f.box()->lineEdit();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("ten"));
    QTest::keyClick(edit, Qt::Key_Return);
    // "ten" matches no name. With an inserting policy Return would add a third row to the shared
    // relation model.
    QCOMPARE(f.relation.rowCount(), 2);
    QCOMPARE(f.relation.data(f.relation.index(1, 1)), QVariant(QStringLiteral("nine")));
}

void tst_GridComboBoxEditor::listAfterLookupLeavesTheRelationRows()
{
    LookupFixture f;
    f.editor->setEditValue(9, false);
    QCOMPARE(f.box()->model(), &f.relation);

    // A pool cell rebound to a row of another kind, or a permanent editor.
    f.editor->setEditValue(QStringList {"x", "y", "z"}, false);
    // QComboBox::clear removes the rows of whatever model the box holds. The box must therefore
    // leave the relation model before the list is filled in, or the lookup rows would be lost.
    QCOMPARE(f.relation.rowCount(), 2);
    QCOMPARE(f.relation.data(f.relation.index(0, 1)), QVariant(QStringLiteral("seven")));
    QVERIFY(f.box()->model() != &f.relation);
    QCOMPARE(f.box()->count(), 3);
    QCOMPARE(f.box()->itemText(2), QStringLiteral("z"));
    // The list has a single column. If the box kept the lookup's column 1, its entries would show
    // no text.
    QCOMPARE(f.box()->modelColumn(), 0);
    // The index of the list, not a key of the relation.
    QCOMPARE(f.editor->editValue(), QVariant(0));

    // And back to the lookup.
    f.editor->setEditValue(7, false);
    QCOMPARE(f.box()->model(), &f.relation);
    QCOMPARE(f.box()->currentText(), QStringLiteral("seven"));
    QCOMPARE(f.editor->editValue(), QVariant(7));
    QCOMPARE(f.relation.rowCount(), 2);
}

void tst_GridComboBoxEditor::lookupKeyWithoutRowSelectsNone()
{
    LookupFixture f;
    f.editor->setEditValue(8, false);
    QCOMPARE(f.box()->model(), &f.relation);
    QCOMPARE(f.box()->currentIndex(), -1);
    // An unknown key gives an invalid variant, unlike a box without a relation, which answers the
    // int -1. Code that reads the value has to allow for both.
    QVERIFY(!f.editor->editValue().isValid());
    QVERIFY(!f.editor->isModified());
}

void tst_GridComboBoxEditor::editableOffOnALiveEditor()
{
    ComboFixture f;
    // Checking per keystroke gives the line edit a validator. With the check left to the commit,
    // the comparison further down could match null with null.
    f.repository.setValidateOnPost(false);
    f.editor->setEditValue(QStringList {"a", "b"}, false);
    QVERIFY(f.box()->isEditable());
    QVERIFY(f.box()->lineEdit());

    f.repository.setEditable(false);
    QVERIFY(!f.box()->isEditable());
    // QComboBox deletes its line edit when it stops being editable, so a pointer fetched earlier
    // is no longer valid and has to be fetched again.
    QVERIFY(!f.box()->lineEdit());
    // An alignment change has no line edit to reach now.
    f.repository.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(f.box()->count(), 2);

    // A new line edit gets the validator and the alignment too.
    f.repository.setEditable(true);
    QVERIFY(f.box()->lineEdit());
    QCOMPARE(f.box()->lineEdit()->validator(), GridEditorRepositoryPrivate::get(&f.repository)->editValidator());
    QCOMPARE(f.box()->lineEdit()->alignment(), Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
}

void tst_GridComboBoxEditor::lineEditGetsTheEditValidator_data()
{
    QTest::addColumn<bool>("validateOnPost");
    QTest::addColumn<bool>("userValidator");
    // The rows cross both settings: a user validator is installed in either mode, and without one
    // only checking per keystroke installs anything.
    QTest::newRow("on commit: none") << true << false;
    QTest::newRow("per keystroke: built-in") << false << false;
    QTest::newRow("user validator") << true << true;
    QTest::newRow("user validator, per keystroke") << false << true;
}

void tst_GridComboBoxEditor::lineEditGetsTheEditValidator()
{
    QFETCH(bool, validateOnPost);
    QFETCH(bool, userValidator);
    ComboFixture f;
    QIntValidator numbers;
    f.repository.setValidateOnPost(validateOnPost);
    if (userValidator)
        f.repository.setValidator(&numbers);
    f.editor->setEditValue(QStringList {"1", "2"}, false);
    QVERIFY(f.box()->lineEdit());

    const QValidator *installed = f.box()->lineEdit()->validator();
    if (userValidator) {
        QCOMPARE(installed, &numbers);
    } else if (validateOnPost) {
        // Checking waits for the commit here, so nothing may hold back typing.
        QCOMPARE(installed, nullptr);
    } else {
        // The repository's own, which runs its validateValue handlers.
        QVERIFY(dynamic_cast<const GridEditorValidator *>(installed));
        // The validator belongs to the repository, so a line edit that goes away does not take it
        // along.
        QCOMPARE(installed->parent(), &f.repository);
    }
}

void tst_GridComboBoxEditor::builtInValidatorChecksEveryKeystroke()
{
    ComboFixture f;
    f.repository.setValidateOnPost(false);
    // An error code other than zero rejects the text. The validator runs this for each key: "a"
    // passes, "ax" is refused and the x dropped, then b makes "ab".
    connect(&f.repository, &GridEditorRepository::validateValue, [](QVariant &value, int &errorCode, QString &) {
        if (value.toString().contains(QLatin1Char('x')))
            errorCode = 3;
    });
    f.editor->setEditValue(QStringList {"a", "b"}, false);
    QLineEdit *edit = f.box()->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("axb"));
    QCOMPARE(edit->text(), QStringLiteral("ab"));
}

void tst_GridComboBoxEditor::alignmentReachesTheLineEdit()
{
    ComboFixture f;
    f.editor->setEditValue(QStringList {"a"}, false);
    QCOMPARE(f.box()->lineEdit()->alignment(), f.repository.alignment());
    f.repository.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(f.box()->lineEdit()->alignment(), Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter));
    // Changed behind the repository's back, the next apply puts it right.
    f.box()->lineEdit()->setAlignment(Qt::AlignLeft);
    // Even a load of the same list applies the repository's settings again, which overrides an
    // alignment set directly on the line edit.
    f.editor->setEditValue(QStringList {"a"}, false);
    QCOMPARE(f.box()->lineEdit()->alignment(), Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter));
}

TVL_TEST_MAIN(tst_GridComboBoxEditor)
#include "tst_gridcomboboxeditor.moc"
