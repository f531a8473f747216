/*
 * Checks cell editors and the repository that holds their shared settings: defaults, validation,
 * change notices, painting, tool tips and editing signals. A TestRepository makes
 * RecordingEditors, and a change notice reaches each live one through applyRepository(), which
 * puts its name in the repository's log. Painting cases render an editor into an image and compare
 * or measure its pixels, with font and cell size fixed by the test. The editor is declared after
 * its repository and site, so it is destroyed before them.
 */
#include "editorfixture.h"
#include "gridcolumnbase.h"

#include "editoreventargs.h"
#include "grideditor.h"
#include "grideditorrepository_p.h"
#include "grideditorrepositorybase.h"
#include "grideditorvalidator.h"
#include "imagetools.h"
#include "testsupport.h"

#include <QIntValidator>
#include <QToolTip>
#include <functional>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// An editor without a widget that logs every applyRepository().
class RecordingEditor : public GridEditor
{
public:
    RecordingEditor(GridEditorRepository *repository, GridEditorSite *site, QStringList *log, const QString &name)
        : GridEditor(repository, site)
        , log(log)
        , name(name)
    {
    }

    // Points to the log inside the TestRepository, which therefore has to outlive the editor's
    // last notice.
    QStringList *log;
    QString name;

    // The editing half is inert: no widget, no value and never modified. The painting tests supply
    // their text through setValue() instead.
    QVariant editValue() const override { return QVariant(); }
    void setEditValue(const QVariant &, bool) override { }
    void destroyWidget() override { }
    bool hasWidget() const override { return false; }
    bool isModified() const override { return false; }
    void applyRepository() override { log->append(name); }
};

class TestRepository : public GridEditorRepositoryBase
{
public:
    using GridEditorRepositoryBase::GridEditorRepositoryBase;

    // Shared by all editors of this repository, so its size counts notices and its order shows who
    // was told first.
    QStringList log;

    GridEditor *createEditor(GridEditorSite *site) override
    {
        // The count is read before the new editor joins the list, so the first is editor0. After a
        // deletion a name can come back: with two of three left, the next is editor2 again. The
        // caller owns the result.
        return new RecordingEditor(this, site, &log, QStringLiteral("editor%1").arg(editors().size()));
    }
};

// One repository setting with two values to switch between, so that a single test body can serve
// them all.
struct Setter
{
    // Also the name of the test row.
    const char *name;
    std::function<void(GridEditorRepository &)> setDefault; // the value a new repository has
    // Has to differ from the default, or the test would see no notice where it expects one.
    std::function<void(GridEditorRepository &)> setOther;
};

// Static, so the pointer a repository stores stays valid, and the same on each call, so setting it
// twice counts as no change.
QIntValidator *sharedValidator()
{
    static QIntValidator validator;
    return &validator;
}

// Built once and then constant, since the data slot passes only an index into it and the test
// looks the entry up again. The icon is left out because setting it notifies even without a
// change.
const QList<Setter> &setters()
{
    static const QList<Setter> table = {
        {"alignment", [](GridEditorRepository &r) { r.setAlignment(Qt::AlignRight | Qt::AlignVCenter); },
            [](GridEditorRepository &r) { r.setAlignment(Qt::AlignLeft); }},
        {"iconApperance", [](GridEditorRepository &r) { r.setIconApperance(GridColumnBase::IconBeforeText); },
            [](GridEditorRepository &r) { r.setIconApperance(GridColumnBase::IconOnly); }},
        {"enabled", [](GridEditorRepository &r) { r.setEnabled(true); },
            [](GridEditorRepository &r) { r.setEnabled(false); }},
        {"editable", [](GridEditorRepository &r) { r.setEditable(true); },
            [](GridEditorRepository &r) { r.setEditable(false); }},
        {"transparentBackground", [](GridEditorRepository &r) { r.setTransparentBackground(true); },
            [](GridEditorRepository &r) { r.setTransparentBackground(false); }},
        {"editorActivationPolicy", [](GridEditorRepository &r) { r.setEditorActivationPolicy(GridEditorRepository::DefaultActivation); },
            [](GridEditorRepository &r) { r.setEditorActivationPolicy(GridEditorRepository::AlwaysActive); }},
        {"permanentEditor", [](GridEditorRepository &r) { r.setPermanentEditor(false); },
            [](GridEditorRepository &r) { r.setPermanentEditor(true); }},
        {"autoSelect", [](GridEditorRepository &r) { r.setAutoSelect(false); },
            [](GridEditorRepository &r) { r.setAutoSelect(true); }},
        {"toolTipOnElidedText", [](GridEditorRepository &r) { r.setToolTipOnElidedText(true); },
            [](GridEditorRepository &r) { r.setToolTipOnElidedText(false); }},
        {"validateOnPost", [](GridEditorRepository &r) { r.setValidateOnPost(true); },
            [](GridEditorRepository &r) { r.setValidateOnPost(false); }},
        {"validator", [](GridEditorRepository &r) { r.setValidator(nullptr); },
            [](GridEditorRepository &r) { r.setValidator(sharedValidator()); }},
    };
    return table;
}

} // namespace

class tst_GridEditor : public QObject
{
    Q_OBJECT

private slots:
    void newRepositoryDefaults();
    void validateWithoutHandlerSucceeds();
    void builtInValidatorRunsTheHandlers_data();
    void builtInValidatorRunsTheHandlers();
    void editValidatorChoice_data();
    void editValidatorChoice();
    void settersNotifyOnlyOnChange_data();
    void settersNotifyOnlyOnChange();
    void setIconAlwaysNotifies();
    void notifyReachesLiveEditorsInCreationOrder();
    void paintCutsALongTextAndHoverShowsIt_data();
    void paintCutsALongTextAndHoverShowsIt();
    void mouseOutTakesTheToolTipAway();
    void paintMeasuresWithTheCellFont();
    void paintPenFollowsTheState_data();
    void paintPenFollowsTheState();
    void paintFollowsTheAlignment_data();
    void paintFollowsTheAlignment();
    void editingSignalsCarryColumnEditorAndBinding_data();
    void editingSignalsCarryColumnEditorAndBinding();
};

void tst_GridEditor::newRepositoryDefaults()
{
    EditorFixture f;
    TestRepository repository(f.view);
    QCOMPARE(repository.view(), f.view);
    // Right plus vertical centre, 0x02 and 0x80, the same default as a column has.
    QCOMPARE(int(repository.alignment()), 0x82);
    QVERIFY(repository.icon().isNull());
    QCOMPARE(repository.iconApperance(), 2);
    QVERIFY(repository.isEnabled());
    QVERIFY(repository.isEditable());
    QVERIFY(repository.isTransparentBackground());
    QCOMPARE(repository.editorActivationPolicy(), int(GridEditorRepository::DefaultActivation));
    QVERIFY(!repository.isPermanentEditor());
    QVERIFY(!repository.isAutoSelect());
    QVERIFY(repository.isToolTipOnElidedText());
    QVERIFY(repository.isValidateOnPost());
    QCOMPARE(repository.validator(), nullptr);
    // Validation counts as enabled although no validator is set.
    QVERIFY(repository.validationEnabled());
    // The base suggests no height: it answers -1 instead of a number of pixels.
    QCOMPARE(repository.heightHint(100, QStringLiteral("text")), -1);
}

void tst_GridEditor::validateWithoutHandlerSucceeds()
{
    EditorFixture f;
    TestRepository repository(f.view);
    QVariant value(42);
    int errorCode = 7; // cleared by validate
    QString reason;
    // All three arguments are references that validate() may change. With nothing connected to
    // validateValue it resets the code from 7 to 0 and leaves the value at 42.
    QVERIFY(repository.validate(value, errorCode, reason));
    QCOMPARE(errorCode, 0);
    QCOMPARE(value, QVariant(42));
}

void tst_GridEditor::builtInValidatorRunsTheHandlers_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    // What the built-in validator answers for the typed text; fixedUp is the text after its
    // fixup().
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("fixedUp");

    // Nothing can object, so the text is acceptable and fixup() leaves it alone.
    QTest::newRow("no handler") << ""
                                << "21" << true << int(QValidator::Acceptable) << "21";
    // A refused value makes the text invalid, and fixup() does not alter it.
    QTest::newRow("error code") << "error"
                                << "21" << false << int(QValidator::Invalid) << "21";
    // The handler accepts 21 but turns it into 42. Text and value now differ, so the state is only
    // intermediate, and fixup() writes the 42 into the text.
    QTest::newRow("value replaced") << "double"
                                    << "21" << true << int(QValidator::Intermediate) << "42";
    // Doubling 0 gives 0. The handler has turned the string into an int, but as text it is still
    // the same, so the input is acceptable.
    QTest::newRow("value kept") << "double"
                                << "0" << true << int(QValidator::Acceptable) << "0";
}

void tst_GridEditor::builtInValidatorRunsTheHandlers()
{
    QFETCH(QString, handler);
    QFETCH(QString, input);
    QFETCH(bool, valid);
    QFETCH(int, state);
    QFETCH(QString, fixedUp);

    EditorFixture f;
    TestRepository repository(f.view);
    if (handler == "error") {
        // The handler refuses by setting a code other than 0; code and reason go back to the
        // caller through the references.
        connect(&repository, &GridEditorRepository::validateValue, this, [](QVariant &, int &code, QString &reason) {
            code = 3;
            reason = QStringLiteral("Not allowed");
        });
    } else if (handler == "double") {
        // Replaces the value but leaves the code at 0, so the result still counts as valid.
        connect(&repository, &GridEditorRepository::validateValue, this,
            [](QVariant &value, int &, QString &) { value = value.toInt() * 2; });
    }

    QVariant value(input);
    int errorCode = 0;
    QString reason;
    QCOMPARE(repository.validate(value, errorCode, reason), valid);
    QCOMPARE(errorCode, valid ? 0 : 3);
    QCOMPARE(reason, valid ? QString() : QStringLiteral("Not allowed"));

    // Needed to get the built-in validator at all: with validation on commit and none set,
    // editValidator() returns null.
    repository.setValidateOnPost(false);
    QValidator *validator = GridEditorRepositoryPrivate::get(&repository)->editValidator();
    QVERIFY(dynamic_cast<GridEditorValidator *>(validator));
    // The repository is the parent and so deletes the validator; the test must not.
    QCOMPARE(validator->parent(), &repository);
    QString text = input;
    int pos = 0;
    QCOMPARE(int(validator->validate(text, pos)), state);
    // validate() must leave the typed text alone, even where the handler replaced the value. Only
    // fixup() may rewrite it.
    QCOMPARE(text, input);
    validator->fixup(text);
    QCOMPARE(text, fixedUp);
}

void tst_GridEditor::editValidatorChoice_data()
{
    QTest::addColumn<bool>("userValidator");
    QTest::addColumn<bool>("validateOnPost");
    // A word instead of a pointer, since neither validator exists yet when the rows are made.
    QTest::addColumn<QString>("expected");

    // The mode matters only when the application has set no validator: it then decides between
    // none and the built-in one. The application's validator is used in both modes.
    QTest::newRow("on commit, none set") << false << true << "none";
    QTest::newRow("per keystroke, none set") << false << false << "built-in";
    QTest::newRow("on commit, application's") << true << true << "application";
    QTest::newRow("per keystroke, application's") << true << false << "application";
}

void tst_GridEditor::editValidatorChoice()
{
    QFETCH(bool, userValidator);
    QFETCH(bool, validateOnPost);
    QFETCH(QString, expected);

    EditorFixture f;
    TestRepository repository(f.view);
    QIntValidator application;
    // Otherwise the repository keeps its default, a null validator.
    if (userValidator)
        repository.setValidator(&application);
    repository.setValidateOnPost(validateOnPost);

    QValidator *validator = GridEditorRepositoryPrivate::get(&repository)->editValidator();
    if (expected == "none")
        QCOMPARE(validator, nullptr);
    else if (expected == "application")
        QCOMPARE(validator, &application);
    else
        QVERIFY(dynamic_cast<GridEditorValidator *>(validator) && validator->parent() == &repository);
}

void tst_GridEditor::settersNotifyOnlyOnChange_data()
{
    QTest::addColumn<int>("setter");
    // Passes the index, with the setting's name as the row name, so a failure names the setting.
    for (int i = 0; i < setters().size(); ++i)
        QTest::newRow(setters().at(i).name) << i;
}

void tst_GridEditor::settersNotifyOnlyOnChange()
{
    QFETCH(int, setter);
    const Setter &s = setters().at(setter);

    EditorFixture f;
    TestRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    // createEditor() leaves ownership to the caller. A live editor is needed here, since the log
    // is written only by editors.
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));

    // Setting the value that is already there must stay silent.
    s.setDefault(repository);
    QCOMPARE(repository.log.size(), 0);
    s.setOther(repository);
    QCOMPARE(repository.log.size(), 1);
    // The new value was stored: setting it again is no change.
    s.setOther(repository);
    QCOMPARE(repository.log.size(), 1);
    // Going back to the default is a change like any other, so the count rises from 1 to 2.
    s.setDefault(repository);
    QCOMPARE(repository.log.size(), 2);
}

void tst_GridEditor::setIconAlwaysNotifies()
{
    EditorFixture f;
    TestRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    // QIcon has no equality operator, so the setter cannot tell a repeat from a change.
    const QIcon icon(pixmap);

    repository.setIcon(icon);
    repository.setIcon(icon);
    repository.setIcon(QIcon());
    // One notice for the icon, one for the same icon again and one for the empty icon.
    QCOMPARE(repository.log.size(), 3);
    QVERIFY(repository.icon().isNull());
}

void tst_GridEditor::notifyReachesLiveEditorsInCreationOrder()
{
    EditorFixture f;
    TestRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    // A plain pointer, because this editor is deleted by hand halfway through; the other two are
    // scoped.
    GridEditor *first = repository.createEditor(&site);
    QScopedPointer<GridEditor> second(repository.createEditor(&site));
    QScopedPointer<GridEditor> third(repository.createEditor(&site));
    QCOMPARE(repository.editors(), QList<GridEditor *>({first, second.data(), third.data()}));

    // Enabled is the default, so this is a real change and notifies.
    repository.setEnabled(false);
    QCOMPARE(repository.log, QStringList({"editor0", "editor1", "editor2"}));

    delete first;
    // A deleted editor takes itself off the list, so the next notice does not call a dead object.
    // The other two keep their order.
    QCOMPARE(repository.editors(), QList<GridEditor *>({second.data(), third.data()}));
    repository.log.clear();
    repository.setEnabled(true);
    QCOMPARE(repository.log, QStringList({"editor1", "editor2"}));
}

void tst_GridEditor::paintCutsALongTextAndHoverShowsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("toolTipOption");
    QTest::addColumn<bool>("elided");

    const QString longText = QStringLiteral("A value far too long for its narrow cell");
    QTest::newRow("cut") << longText << 60 << true << true;
    // The option controls only the tool tip; the text is still cut.
    QTest::newRow("cut, tool tip off") << longText << 60 << false << true;
    QTest::newRow("fits") << QStringLiteral("Short") << 200 << true << false;
}

void tst_GridEditor::paintCutsALongTextAndHoverShowsIt()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, toolTipOption);
    QFETCH(bool, elided);

    EditorFixture f;
    TestRepository repository(f.view);
    // Matches the flags of the reference drawing below; the default would align the text to the
    // right.
    repository.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    repository.setToolTipOnElidedText(toolTipOption);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setValue(text);

    const QFont font = crispFont();
    // Painting comes before the questions about elision, since only the option carries the cell
    // width and font that decide it.
    const QImage image = paintEditor(editor.data(), cellOption(&f.grid, QRect(0, 0, width, 20), font));

    QCOMPARE(editor->isTextElided(), elided);
    const QPair<int, int> ink = inkColumns(image);
    // In a cell 60 wide the text may use columns 2 to 57, which is the 56 pixel wide rectangle of
    // the reference drawing below.
    QVERIFY(ink.first >= 2);
    // Nothing is painted in the 2-pixel margins.
    QVERIFY(ink.second <= width - 3);
    // A cut text ends in an ellipsis, rather than being clipped at the edge.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, width - 4);
    // U+2026 is the ellipsis character. This also checks the row itself: the chosen text and width
    // must really cut, or really fit.
    QCOMPARE(shown.endsWith(QChar(0x2026)), elided);
    QImage expected(image.size(), QImage::Format_ARGB32_Premultiplied);
    // Same size and format on a transparent ground, so whole images can be compared instead of
    // samples.
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    painter.setFont(font);
    // The inactive group's plain text colour applies, as the cell is neither active nor selected.
    painter.setPen(f.grid.palette().color(QPalette::Inactive, QPalette::Text));
    painter.drawText(QRect(2, 0, width - 4, 20), Qt::AlignLeft | Qt::AlignVCenter, shown);
    // The painter has to let go of the image before it is compared.
    painter.end();
    QCOMPARE(image, expected);

    editor->mouseOverEvent(QPoint(5, 5));
    // A tip needs both conditions: the second row is cut but has the option off, the third has it
    // on but fits, and both expect an empty tip.
    QCOMPARE(f.grid.toolTip(), elided && toolTipOption ? text : QString());
}

void tst_GridEditor::mouseOutTakesTheToolTipAway()
{
    EditorFixture f;
    TestRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setValue(QStringLiteral("A value far too long for its narrow cell"));
    // The editor must have painted in the narrow cell first, or hovering would not know that the
    // text is cut.
    paintEditor(editor.data(), cellOption(&f.grid, QRect(0, 0, 40, 20), crispFont()));
    editor->mouseOverEvent(QPoint(5, 5));
    // Makes sure there is a tip to take away; without it the last check could pass with nothing
    // done.
    QVERIFY(!f.grid.toolTip().isEmpty());

    editor->mouseOutEvent();
    QCOMPARE(f.grid.toolTip(), QString());
}

void tst_GridEditor::paintMeasuresWithTheCellFont()
{
    EditorFixture f;
    TestRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    const QString text = QStringLiteral("Measured");
    editor->setValue(text);

    // The option's metrics come from the grid's small font; the cell paints a large one.
    QFont small = crispFont(8);
    f.grid.setFont(small);
    const QFont large = crispFont(24);
    // Room for the text in the small font plus the 4 pixels of margin. Only measuring with the
    // large font finds it too wide.
    const int width = QFontMetrics(small).horizontalAdvance(text) + 10;
    QVERIFY(QFontMetrics(large).horizontalAdvance(text) > width);

    GridCellStyleOption option = cellOption(&f.grid, QRect(0, 0, width, 30), large);
    // Confirms the trap is set: the option's metrics still belong to the small font although the
    // cell's font is the large one.
    QCOMPARE(option.fontMetrics.height(), QFontMetrics(small).height());
    paintEditor(editor.data(), option);
    QVERIFY(editor->isTextElided());
    editor->mouseOverEvent(QPoint(1, 1));
    // The tip carries the whole text and not the cut one.
    QCOMPARE(f.grid.toolTip(), text);
}

void tst_GridEditor::paintPenFollowsTheState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("expected");

    // Each colour group and role has its own colour (see below).
    QTest::newRow("inactive") << int(QStyle::State_None) << QColor(0, 0, 200);
    QTest::newRow("active") << int(QStyle::State_Active) << QColor(0, 200, 0);
    QTest::newRow("inactive selected") << int(QStyle::State_Selected) << QColor(200, 0, 200);
    QTest::newRow("active selected") << int(QStyle::State_Active | QStyle::State_Selected) << QColor(200, 0, 0);
}

void tst_GridEditor::paintPenFollowsTheState()
{
    QFETCH(int, state);
    QFETCH(QColor, expected);

    EditorFixture f;
    TestRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setValue(QStringLiteral("WWWW"));

    GridCellStyleOption option = cellOption(&f.grid, QRect(0, 0, 100, 24), crispFont(16));
    // Four different colours, so that a wrong group and a wrong role each give a visible mismatch.
    option.palette.setColor(QPalette::Active, QPalette::Text, QColor(0, 200, 0));
    option.palette.setColor(QPalette::Inactive, QPalette::Text, QColor(0, 0, 200));
    option.palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(200, 0, 0));
    option.palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(200, 0, 200));
    // Replaces the whole state, so the row alone decides which colour applies.
    option.state = QStyle::State(state);

    const QImage image = paintEditor(editor.data(), option);
    const int inked = inkedPixels(image);
    // Demands some ink first; on an empty picture the next check would compare 0 with 0.
    QVERIFY(inked > 20);
    // Each inked pixel must have exactly the expected colour, so a single blended edge pixel would
    // fail it.
    QCOMPARE(countColor(image, image.rect(), expected), inked);
}

void tst_GridEditor::paintFollowsTheAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("side");

    QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter) << "left";
    QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter) << "right";
    QTest::newRow("centre") << int(Qt::AlignHCenter | Qt::AlignVCenter) << "centre";
}

void tst_GridEditor::paintFollowsTheAlignment()
{
    QFETCH(int, alignment);
    QFETCH(QString, side);

    EditorFixture f;
    TestRepository repository(f.view);
    // The column holds an int, so the flags are converted back here.
    repository.setAlignment(Qt::Alignment(alignment));
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setValue(QStringLiteral("II"));

    const QImage image = paintEditor(editor.data(), cellOption(&f.grid, QRect(0, 0, 200, 20), crispFont()));
    const QPair<int, int> ink = inkColumns(image);
    QVERIFY(ink.first >= 0);
    // In a cell 200 wide the text area ends at column 197, so right-aligned ink must end between
    // 188 and 197. For the centre, ink from 90 to 109 has its middle at 99, well within the 5
    // pixels allowed around 100.
    if (side == "left")
        QVERIFY(ink.first < 10);
    else if (side == "right")
        QVERIFY(ink.second > 187 && ink.second <= 197);
    else
        QVERIFY(qAbs((ink.first + ink.second) / 2 - 100) < 6);
}

void tst_GridEditor::editingSignalsCarryColumnEditorAndBinding_data()
{
    QTest::addColumn<int>("columnIndex");
    QTest::addColumn<bool>("hasColumn");

    QTest::newRow("second column") << 1 << true;
    // The signals must still come when the site names a column the view does not have; only the
    // binding is then null.
    QTest::newRow("no such column") << 5 << false;
}

void tst_GridEditor::editingSignalsCarryColumnEditorAndBinding()
{
    QFETCH(int, columnIndex);
    QFETCH(bool, hasColumn);

    EditorFixture f;
    TestRepository repository(f.view);
    TestEditorSite site(f.view, columnIndex);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));

    QStringList seen;
    // Builds a handler for either signal. The name is captured by copy, since the parameter is
    // gone once record() returns; the rest is captured by reference and lives as long as the test
    // body.
    auto record = [&](const QString &name) {
        return [&, name](QObject *sender, EditorEventArgs *args) {
            QCOMPARE(sender, f.view);
            QCOMPARE(args->editor(), editor.data());
            QCOMPARE(args->column(), f.view->column(columnIndex));
            QCOMPARE(args->dataBinding(), hasColumn ? f.view->column(columnIndex)->dataBinding() : nullptr);
            // Reached only if the checks above passed, because a failing QCOMPARE returns from the
            // lambda. A missing name in the list thus marks a bad signal too.
            seen << name;
        };
    };
    // The editor raises the events but the view emits the signals, so a listener connects once for
    // all its editors.
    connect(f.view, &GridViewBase::editorEditingStarted, this, record("started"));
    connect(f.view, &GridViewBase::editorEditingStoping, this, record("stoping"));

    editor->raiseEditingStarted();
    editor->raiseEditingStoping();
    // One entry per call, in the order raised; a signal sent twice would show up here.
    QCOMPARE(seen, QStringList({"started", "stoping"}));
    if (hasColumn)
        QCOMPARE(f.view->column(columnIndex)->dataBinding()->column(), 1);
}

TVL_TEST_MAIN(tst_GridEditor)
#include "tst_grideditor.moc"
