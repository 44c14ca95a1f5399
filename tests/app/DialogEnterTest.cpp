/*
 * Runs every dialog of the program against a seeded school and checks two keyboard rules: Enter in
 * an input box never clicks a button, shows a message, closes the window or changes a file, and
 * Tab never lands in a hidden or disabled control. Cases maps each row name to a way of opening
 * its window. Each test installs a modal handler, opens the window, and checks the first new
 * dialog, whether it reaches the handler or is just shown. The handler is cleared and every new
 * dialog deleted before the verdict.
 */
#include "MainWindowFixture.h"
#include "common/TestRegistry.h"

#include "app/MainWindow.h"
#include "children/BookIssueWindow.h"
#include "children/ChildPages.h"
#include "children/ChildRecords.h"
#include "children/CommentEntryWindow.h"
#include "children/CommentExampleWindow.h"
#include "children/CourseScheduleWindow.h"
#include "children/GraduatePages.h"
#include "children/StatusChangeWindow.h"
#include "core/AppState.h"
#include "core/DataStore.h"
#include "finance/ClassFees.h"
#include "finance/FeeRenewalWindow.h"
#include "finance/FinanceWindow.h"
#include "finance/ReceiptWindow.h"
#include "finance/TuitionSettingsWindow.h"
#include "platform/ui/ModalRunner.h"
#include "school/AdministratorWindow.h"
#include "school/DataMaintenanceWindow.h"
#include "school/HeadTeacherWindow.h"
#include "school/InterfaceStyleWindow.h"
#include "school/SchoolSettingsWindow.h"
#include "school/SubjectNamesWindow.h"
#include "school/Tools.h"
#include "staff/SalaryPage.h"
#include "staff/TeacherPages.h"
#include "staff/TeacherRecords.h"
#include "widgets/NoPhotoPicture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// A school with two classes, a child and a teacher, every data file open.
struct School : MainWindowFixture
{
    // The opener lambda reports whether all four stores opened; && stops at the first that fails.
    // The main-window setup lambda does nothing.
    School()
        : MainWindowFixture(
            "school",
            [] {
                return OpenSchoolDatabase() && OpenTeacherDatabase() && OpenAdministratorDatabase()
                    && OpenBookIssueStore();
            },
            [](MainWindow *) {})
    {
        // The result of the class insert is ignored, so a failure there shows up only later, as
        // missing classes.
        const auto exec = [](const QString &sql) { return SchoolDatabase().ExecuteSql(sql); };
        exec(QStringLiteral("INSERT INTO 班级表 (所在班级, 班主任) VALUES ('大一班', '李老师'), ('大二班', '王老师')"));
        // Child 1 sits in 大一班, the class the head teacher and receipt cases name. A failed insert
        // or counter write only warns, and the test goes on with whatever was stored.
        ChildRecord c;
        c.学号 = 1;
        c.姓名 = QStringLiteral("张三");
        c.性别 = QStringLiteral("男");
        c.所在班级 = QStringLiteral("大一班");
        c.照片 = NoPhotoPicture();
        if (!InsertChild(c) || !WriteChildCounter(1))
            qWarning("could not insert child 1");
        TeacherRecord t;
        t.编号 = 1;
        t.姓名 = QStringLiteral("赵老师");
        t.性别 = QStringLiteral("女");
        if (!InsertTeacher(t) || !WriteTeacherCounter(1))
            qWarning("could not insert teacher 1");
    }
};

// A fingerprint of every file of the run directory.
QByteArray RunFiles(const QString &folder)
{
    // Paths are sorted before hashing, so the fingerprint does not depend on directory iteration
    // order. Each path is hashed too, so an added, removed or renamed file changes the result even
    // when it is empty. A file that cannot be opened adds only its path.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    for (const QString &path : files) {
        QFile file(path);
        hash.addData(path.toUtf8());
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return hash.result();
}

// The boxes of `dialog` a user can type into and press Enter in now.
QList<QWidget *> ShownBoxes(QDialog *dialog)
{
    QList<QWidget *> boxes;
    // findChildren is recursive, so widgets of nested top-level windows are dropped by the
    // window() test. Widgets hidden relative to the dialog or disabled are skipped.
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (w->window() != dialog || !w->isVisibleTo(dialog) || !w->isEnabled())
            continue;
        // A line edit owned by a combo box or spin box is left out, because its parent is
        // collected instead; an editable combo thus counts once.
        const bool innerEdit = qobject_cast<QLineEdit *>(w)
            && (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()));
        if ((qobject_cast<QLineEdit *>(w) && !innerEdit) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QAbstractSpinBox *>(w))
            boxes.append(w);
    }
    return boxes;
}

// Presses Enter in every shown box of `dialog` (on every page of its tab
// control) and in the dialog itself, except in the boxes `enterActs` names,
// where Enter has its own work. Returns what went wrong, or nothing.
QString EnterProblem(QDialog *dialog, const QStringList &enterActs, MessageRecorder &messages, const QString &run)
{
    // The dialog is shown and pending events handled before activation, so focus and key clicks
    // reach a live window.
    dialog->show();
    QCoreApplication::processEvents();
    dialog->activateWindow();
    QStringList clicked;
    // Only buttons of this window are watched. The dialog is the connection context, so the
    // lambdas go when it does; they capture the local list by reference.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->window() == dialog)
            QObject::connect(button, &QPushButton::clicked, dialog,
                             [&clicked, button] { clicked.append(button->objectName() + button->text()); });
    }
    // The snapshot is taken before any key, so the final comparison catches a write caused by any
    // press.
    const QByteArray files = RunFiles(run);
    // Messages raised while opening the window are cleared so they are not blamed on Enter.
    messages.clear();
    QStringList pressed;
    auto *tabs = dialog->findChild<QTabWidget *>();
    // Only the first tab control found is turned; without one the loop runs once on the page
    // shown.
    const int pages = tabs ? tabs->count() : 1;
    for (int page = 0; page < pages; ++page) {
        if (tabs)
            tabs->setCurrentIndex(page);
        QList<QWidget *> targets = ShownBoxes(dialog);
        // The dialog itself also gets Enter, which exercises its default-button handling.
        targets.append(dialog);
        for (QWidget *box : targets) {
            // isVisible is checked again because a box collected for one page may be hidden by
            // then.
            if (enterActs.contains(box->objectName()) || !box->isVisible())
                continue;
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            pressed.append(box->objectName());
            // Each check runs right after its key, so the first offending box is named, for
            // example "Enter in nameEdit pressed okButtonOK".
            if (!clicked.isEmpty())
                return QStringLiteral("Enter in %1 pressed %2").arg(box->objectName(), clicked.join(u','));
            if (!messages.texts().isEmpty())
                return QStringLiteral("Enter in %1 showed %2").arg(box->objectName(), messages.texts().join(u','));
            if (!dialog->isVisible())
                return QStringLiteral("Enter in %1 closed the window").arg(box->objectName());
        }
    }
    if (RunFiles(run) != files)
        return QStringLiteral("Enter changed a file");
    // The dialog adds one entry per page, so on a window without tabs a count under 2 means no box
    // took Enter. Cases marked without boxes drop this result.
    if (pressed.size() < 2)
        return QStringLiteral("no box was tried");
    return {};
}

using Opener = std::function<void(MainWindow *)>;

// hasBoxes false lets a window with nothing to type into pass the "no box was tried" check.
// enterActs lists object names where Enter has its own work.
struct DialogCase
{
    DialogCase(Opener opener = {}, QStringList acts = {}, bool boxes = true, std::function<void(QDialog *)> turnTo = {})
        : open(std::move(opener)), enterActs(std::move(acts)), hasBoxes(boxes), turn(std::move(turnTo))
    {}
    Opener open;
    QStringList enterActs;
    bool hasBoxes = true;
    // Brings the window to the state under test once it is open.
    std::function<void(QDialog *)> turn;
};

// The table is rebuilt on each call; its keys are the test rows.
QHash<QString, DialogCase> Cases()
{
    return {
        {QStringLiteral("about"), {[](MainWindow *) { AboutCommand(); }, {}, false}},
        {QStringLiteral("school settings"), {[](MainWindow *m) { OpenSchoolSettingsWindow(m); }}},
        {QStringLiteral("head teacher"), {[](MainWindow *m) {
             // A stack window built with the seeded class and head teacher and run through
             // ExecModal, so the test's modal handler receives it.
             HeadTeacherWindow w(QStringLiteral("大一班"), QStringLiteral("李老师"), m);
             ExecModal(&w);
         }}},
        {QStringLiteral("login"),
         {[](MainWindow *m) { OpenLoginWindow(m); },
          // Enter in the password box logs in.
          {QStringLiteral("登陆密码编辑框")}}},
        {QStringLiteral("own account"), {[](MainWindow *m) { m->OnMainMenuModifyOwnAccount(); }}},
        {QStringLiteral("administrator add"),
         {[](MainWindow *m) { m->OnMainMenuAdministrators(); },
          {},
          true,
          [](QDialog *d) { qobject_cast<AdministratorWindow *>(d)->OnAdministratorAddClicked(); }}},
        {QStringLiteral("data maintenance"), {[](MainWindow *) { DataMaintenanceCommand(); }}},
        {QStringLiteral("interface style"), {[](MainWindow *m) { OpenInterfaceStyleWindow(m); }, {}, false}},
        {QStringLiteral("subject names"), {[](MainWindow *m) { OpenSubjectNamesWindow(m); }}},
        {QStringLiteral("book issue"), {[](MainWindow *) { OpenBookIssueWindowCommand(); }}},
        {QStringLiteral("comment entry"), {[](MainWindow *) { OpenCommentEntryWindow(); }}},
        {QStringLiteral("comment example"),
         {[](MainWindow *m) {
              // The example window is given an entry window as its owner, and each is initialised
              // before the example is run.
              CommentEntryWindow entry(m);
              entry.OnCommentEntryCreated();
              CommentExampleWindow w(&entry, EditMode::Add);
              w.OnCommentExampleCreated();
              ExecModal(&w);
          },
          {},
          false}},
        {QStringLiteral("course schedule"), {[](MainWindow *) { CourseScheduleCommand(); }}},
        {QStringLiteral("child leaves"), {[](MainWindow *) {
             ViewChildrenCommand();
             ChildLeaveCommand();
         }}},
        {QStringLiteral("child changes class"), {[](MainWindow *) {
             ViewChildrenCommand();
             ChangeClassCommand();
         }}},
        {QStringLiteral("teacher leaves"), {[](MainWindow *m) {
             ViewTeachersCommand();
             m->OnMainMenuRetireTeacher();
         }}},
        {QStringLiteral("child add"), {[](MainWindow *) { AddChildCommand(); }}},
        {QStringLiteral("child modify"), {[](MainWindow *) { ModifyChildCommand(); }}},
        {QStringLiteral("teacher add"), {[](MainWindow *) { AddTeacherCommand(); }}},
        {QStringLiteral("teacher modify"), {[](MainWindow *) { ModifyTeacherCommand(); }}},
        {QStringLiteral("salary settings"), {[](MainWindow *) {
             // The salary table of teacher 1, the seeded teacher, is opened before its settings
             // command.
             OpenSalaryTableCommand(1);
             SalarySettingsCommand();
         }}},
        {QStringLiteral("fee renewal"), {[](MainWindow *) { OpenFeeRenewalWindow(); }}},
        {QStringLiteral("finance"), {[](MainWindow *) { OpenFinanceWindow(); }}},
        {QStringLiteral("tuition settings"), {[](MainWindow *) { OpenTuitionSettingsWindow(); }}},
        {QStringLiteral("receipt"),
         {[](MainWindow *m) {
              // A receipt for the seeded child with default ClassFees; it is marked as having no
              // boxes.
              OpenReceiptWindow(QStringLiteral("张三"), QStringLiteral("大一班"), QDate(2023, 9, 1), QDate(2024, 1, 31),
                                ClassFees{}, m);
          },
          {},
          false}},
    };
}

// turn runs after show, so the state under test is reached on a visible window before Enter is
// pressed.
QString Check(QDialog *dialog, const DialogCase &c, School &school)
{
    dialog->show();
    if (c.turn)
        c.turn(dialog);
    return EnterProblem(dialog, c.enterActs, school.messages, school.run.path());
}

// Where Tab can take the keyboard in `window` on the page shown: a control
// Tab may land on hands the keyboard to itself or to its focus proxy, and
// that must be shown and enabled too (a tab control's proxy is its tab bar,
// which a window may hide). Then Tab is pressed round the window: the
// keyboard never goes to a hidden or disabled control. Returns what went
// wrong, or nothing.
QString HiddenInTabChain(QWidget *window)
{
    // Walks the focus chain from the window until it comes back round, keeping only this window's
    // shown, enabled Tab stops. The focus-proxy chain is followed to its end before that target is
    // checked.
    QList<QWidget *> stops;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        QWidget *target = w;
        while (target->focusProxy())
            target = target->focusProxy();
        if (!target->isVisibleTo(window) || !target->isEnabled())
            return QStringLiteral("Tab reaches %1, whose keyboard goes to the hidden or disabled %2")
                .arg(w->objectName(), QString::fromLatin1(target->metaObject()->className()));
        stops.append(w);
    }
    if (stops.isEmpty())
        return {};
    // 2n+2 presses go round the stops at least twice, so the wrap from the last stop back to the
    // first is tested.
    stops.first()->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 2 * stops.size() + 2; ++press) {
        QWidget *now = QApplication::focusWidget();
        // A null focus widget or one in another window means Tab escaped.
        if (!now || now->window() != window)
            return QStringLiteral("Tab left the window");
        if (!now->isVisible() || !now->isEnabled())
            return QStringLiteral("Tab went into the hidden or disabled %1 %2")
                .arg(QString::fromLatin1(now->metaObject()->className()), now->objectName());
        QTest::keyClick(now, Qt::Key_Tab);
    }
    return {};
}

// The same on every page of the window's tab control.
QString TabProblem(QDialog *dialog, const DialogCase &c)
{
    dialog->show();
    if (c.turn)
        c.turn(dialog);
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog))
        return QStringLiteral("the window did not become active");
    auto *tabs = dialog->findChild<QTabWidget *>();
    // Pages are turned only when the tab bar is visible to the dialog; otherwise only the current
    // page is checked.
    const int pages = tabs && tabs->tabBar()->isVisibleTo(dialog) ? tabs->count() : 1;
    for (int page = 0; page < pages; ++page) {
        // tabs is non-null whenever pages exceeds 1, so the call needs no null check.
        if (pages > 1)
            tabs->setCurrentIndex(page);
        if (QString problem = HiddenInTabChain(dialog); !problem.isEmpty())
            return problem;
    }
    return {};
}

// Visible top-level dialogs; comparing a list taken before opening with one taken after picks out
// new windows.
QList<QDialog *> ShownDialogs()
{
    QList<QDialog *> dialogs;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            dialogs.append(d);
    }
    return dialogs;
}

} // namespace

// Both dialog tests share the same rows, one per Cases entry.
class DialogEnterTest : public QObject
{
    Q_OBJECT
private slots:
    // Enter in a box of a dialog does what that box is for, or nothing: it
    // never presses a button that the user did not choose.
    void enterPressesNoButton_data()
    {
        // QHash order is unspecified, so names are sorted to keep row order stable.
        QTest::addColumn<QString>("dialog");
        QStringList names = Cases().keys();
        names.sort();
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void enterPressesNoButton()
    {
        QFETCH(QString, dialog);
        School school;
        // Row names come from the same keys, so value always finds a case.
        const DialogCase c = Cases().value(dialog);
        const QString notOpened = QStringLiteral("the window did not open");
        // The sentinel stays if no window reaches a check, which fails the row. Only the first
        // dialog is checked, whether modal or shown.
        QString problem = notOpened;
        const QList<QDialog *> before = ShownDialogs();
        SetModalHandler([&](QDialog *d) {
            // Only the window under test: any other answers as cancelled.
            if (problem == notOpened)
                problem = Check(d, c, school);
            return 0;
        });
        // Modal windows reach the handler during this call. Windows only shown are still visible
        // afterwards and are checked in the loop below, skipping those that existed before.
        c.open(school.main.get());
        for (QDialog *d : ShownDialogs()) {
            if (before.contains(d) || problem != notOpened)
                continue;
            problem = Check(d, c, school);
        }
        // The handler is cleared before deleting, so deletion triggers no checks and the next row
        // starts clean.
        SetModalHandler({});
        for (QDialog *d : ShownDialogs()) {
            if (!before.contains(d))
                delete d;
        }
        // A window without boxes passes on this message alone; any other problem still fails.
        if (!c.hasBoxes && problem == QStringLiteral("no box was tried"))
            problem.clear();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Tab never takes the keyboard into a hidden or disabled control, on
    // any page of any window.
    void tabReachesNoHiddenControl_data() { enterPressesNoButton_data(); }
    // Same flow as the Enter test, with TabProblem as the check.
    void tabReachesNoHiddenControl()
    {
        QFETCH(QString, dialog);
        School school;
        const DialogCase c = Cases().value(dialog);
        const QString notOpened = QStringLiteral("the window did not open");
        QString problem = notOpened;
        const QList<QDialog *> before = ShownDialogs();
        SetModalHandler([&](QDialog *d) {
            if (problem == notOpened)
                problem = TabProblem(d, c);
            return 0;
        });
        c.open(school.main.get());
        for (QDialog *d : ShownDialogs()) {
            if (before.contains(d) || problem != notOpened)
                continue;
            problem = TabProblem(d, c);
        }
        SetModalHandler({});
        for (QDialog *d : ShownDialogs()) {
            if (!before.contains(d))
                delete d;
        }
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The same in the main window, whose pages turn without tabs too.
    void mainWindowTabReachesNoHiddenControl()
    {
        // Only the main window's page shown at start is walked; its pages are not turned here.
        School school;
        MainWindow *main = school.main.get();
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        const QString problem = HiddenInTabChain(main);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

KG_TEST(DialogEnterTest)
#include "DialogEnterTest.moc"
