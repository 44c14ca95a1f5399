#include "TeacherFixture.h"
#include "common/TestRegistry.h"
#include "platform/ui/ModalRunner.h"
#include "staff/TeacherEditWindow.h"
#include "staff/TeacherRosterPage.h"
#include "staff/TeacherViewPage.h"
#include "widgets/ListViewDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

// The teachers' lists keep the user's place when another window changes the
// teachers: the sort, the row chosen, the scroll and a search stay, and the
// rows follow the data.
namespace {

// 30 teachers on duty: numbers 1 .. 30, names 教00 .. 教29, telephones that
// fall as the numbers rise.
void FillStaff()
{
    for (int i = 0; i < 30; ++i) {
        TeacherRecord t = TeacherFixture::Teacher(i + 1, QStringLiteral("教%1").arg(i, 2, 10, QLatin1Char('0')),
                                                  i % 2 ? QStringLiteral("女") : QStringLiteral("男"));
        t.住宅电话 = QString::number(1000 - i);
        TeacherFixture::Add(t);
    }
}

// What the user set on a list before the change.
enum class Place { Sorted, Chosen, Scrolled, Search };
// A change made elsewhere through the program's writers.
enum class Change { Rename, Add, Retire };

void MakeChange(Change change)
{
    switch (change) {
    case Change::Rename:
        QVERIFY(UpdateTeacherColumns(11, {QStringLiteral("姓名")}, {QStringLiteral("教10号")}) == RowWrite::Written);
        break;
    case Change::Add: {
        TeacherRecord t = TeacherFixture::Teacher(40, QStringLiteral("教新"));
        t.住宅电话 = QStringLiteral("500");
        QVERIFY(AddNewTeacher(t));
        break;
    }
    case Change::Retire: QVERIFY(RetireTeacher(13, QDate(2024, 6, 1), QStringLiteral("正常退休"))); break;
    }
    DeliverChanges();
}

// The names shown after `change` when `before` were shown.
QStringList NamesAfter(QStringList before, Change change, bool search)
{
    switch (change) {
    case Change::Rename: before.replace(before.indexOf(QStringLiteral("教10")), QStringLiteral("教10号")); break;
    case Change::Add:
        if (!search) // the search "教1" does not find 教新
            before.append(QStringLiteral("教新"));
        break;
    case Change::Retire: before.removeOne(QStringLiteral("教12")); break;
    }
    before.sort();
    return before;
}

// Sets `place` on `list`, makes `change` and checks that the list kept the
// place and follows the data; `search` runs the page's search.
void CheckPlaceKept(TeacherFixture &f, ListView *list, int nameColumn, Place place, Change change,
                    const std::function<void()> &search = {})
{
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    switch (place) {
    case Place::Sorted:
        ClickHeader(list, TeacherColumn::住宅电话);
        ClickHeader(list, TeacherColumn::住宅电话); // descending: 教00 first
        break;
    case Place::Chosen: ChooseShownRow(list, 20); break;
    case Place::Scrolled: list->verticalScrollBar()->setValue(5); break;
    case Place::Search:
        search();
        ChooseShownRow(list, 3);
        break;
    }
    QVERIFY(list->verticalScrollBar()->maximum() > 5 || place == Place::Search);
    const ListState before = StateOf(list, nameColumn);
    f.messages.clear();

    MakeChange(change);

    const ListState after = StateOf(list, nameColumn);
    ComparePlace(after, before);
    QStringList shown = after.names;
    shown.sort();
    QCOMPARE(shown, NamesAfter(before.names, change, place == Place::Search));
    if (place == Place::Sorted) // the sort holds for the rows that changed too
        QCOMPARE(after.names.first(), QStringLiteral("教00"));
    QVERIFY(f.messages.texts().isEmpty());
}

// The same in the edit window, whose boxes still show the teacher chosen.
void CheckEditWindow(TeacherFixture &f, TeacherEditWindow *window, Place place, Change change)
{
    CheckPlaceKept(f, window->教员姓名列表框, NameColumn::姓名, place, change);
    const std::optional<qint64> current = window->教员姓名列表框->CurrentKey();
    QVERIFY(current);
    QCOMPARE(window->教员身份证编辑框->text(), QStringLiteral("1101%1").arg(*current));
}

} // namespace

Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Change)

class TeacherListPlaceTest : public QObject
{
    Q_OBJECT
private slots:
    void listsKeepTheirPlace_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<Place>("place");
        QTest::addColumn<Change>("change");
        const std::pair<const char *, QList<Place>> lists[] = {
            {"roster", {Place::Sorted, Place::Chosen, Place::Scrolled, Place::Search}},
            {"view names", {Place::Chosen, Place::Scrolled}},
            {"edit names", {Place::Chosen, Place::Scrolled}}};
        const std::pair<const char *, Place> places[] = {{"sorted", Place::Sorted},
                                                         {"chosen", Place::Chosen},
                                                         {"scrolled", Place::Scrolled},
                                                         {"search", Place::Search}};
        const std::pair<const char *, Change> changes[] = {
            {"rename", Change::Rename}, {"add", Change::Add}, {"retire", Change::Retire}};
        for (const auto &[list, kept] : lists) {
            for (const auto &[placeName, place] : places) {
                if (!kept.contains(place))
                    continue;
                for (const auto &[changeName, change] : changes)
                    QTest::addRow("%s, %s, %s", list, placeName, changeName)
                        << QString::fromLatin1(list) << place << change;
            }
        }
    }
    void listsKeepTheirPlace()
    {
        QFETCH(QString, list);
        QFETCH(Place, place);
        QFETCH(Change, change);
        TeacherFixture f;
        FillStaff();
        f.main->resize(800, 400);
        f.main->show();
        if (list == QStringLiteral("roster")) {
            TeacherRosterCommand();
            TeacherRosterPage *roster = TheTeacherRosterPage();
            CheckPlaceKept(f, roster->教员列表框, TeacherColumn::姓名, place, change, [roster] {
                roster->搜索教员编辑框->setText(QStringLiteral("教1"));
                QTest::mouseClick(roster->搜索教员钮, Qt::LeftButton);
            });
            if (place == Place::Search)
                QCOMPARE(roster->教员表标题标签->text(), QStringLiteral("阳光幼儿园部分在职教员花名册"));
        } else if (list == QStringLiteral("view names")) {
            ViewTeachersCommand();
            CheckPlaceKept(f, TheTeacherViewPage()->查看教员列表框, NameColumn::姓名, place, change);
        } else {
            // The edit window is modal: the change comes from another window
            // while its loop runs.
            bool driven = false;
            SetModalHandler([&](QDialog *dialog) {
                if (auto *window = qobject_cast<TeacherEditWindow *>(dialog)) {
                    window->show();
                    CheckEditWindow(f, window, place, change);
                    driven = true;
                }
                return 0;
            });
            ModifyTeacherCommand();
            SetModalHandler({});
            QVERIFY(driven);
        }
    }

    // The teacher pages that are not shown follow the data in their lists
    // only: the page shown keeps the keyboard and its status bar.
    void hiddenPagesLeaveFocusAndStatusAlone()
    {
        TeacherFixture f;
        FillStaff();
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        ViewTeachersCommand();
        TeacherRosterCommand();
        f.main->ShowPage(MainPage::Home);
        auto *box = new QLineEdit(f.main->Page(MainPage::Home));
        box->show();
        box->setFocus();
        QCOMPARE(f.main->focusWidget(), box);
        for (int part = 1; part <= 3; ++part)
            f.main->SetStatusText(part, QStringLiteral("首页%1").arg(part));
        f.messages.clear();

        MakeChange(Change::Add);
        MakeChange(Change::Retire);

        QCOMPARE(f.main->focusWidget(), box);
        for (int part = 1; part <= 3; ++part)
            QCOMPARE(f.main->StatusText(part), QStringLiteral("首页%1").arg(part));
        QVERIFY(f.messages.texts().isEmpty());
        // Their lists follow all the same.
        for (ListView *list : {TheTeacherViewPage()->查看教员列表框, TheTeacherRosterPage()->教员列表框}) {
            const QStringList names = Column(list, 0);
            QVERIFY(names.contains(QStringLiteral("教新")));
            QVERIFY(!names.contains(QStringLiteral("教12")));
        }
    }
};

KG_TEST(TeacherListPlaceTest)
#include "TeacherListPlaceTest.moc"
