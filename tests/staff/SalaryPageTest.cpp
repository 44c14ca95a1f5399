// Page 7 as its user meets it: opening the five tables (rights, titles,
// menu checks, damaged files), typing amounts, adding and deleting rows, the
// cursor kept in editable cells, and the settings window.
#include "SalaryFixture.h"
#include "TestRegistry.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "staff/SalarySettingsWindow.h"

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>

namespace {

// The message for a table file that cannot be opened.
const QString NoFile = QStringLiteral("不能打开工资表数据文件！");

// The class names of the modal windows that `run` opens; each is closed at
// once, so that a command that should open nothing cannot hang the test.
QStringList WindowsOpenedBy(const std::function<void()> &run)
{
    QStringList opened;
    // Each modal window is recorded by class name and closed at once with result 0.
    SetModalHandler([&](QDialog *dialog) {
        opened.append(QString::fromLatin1(dialog->metaObject()->className()));
        return 0;
    });
    run();
    // The handler is cleared so that later dialogs are not closed silently.
    SetModalHandler({});
    return opened;
}

QString ThisMonth()
{
    const QDate today = QDate::currentDate();
    // The month is not padded, so March shows as 3月份, as the page's date label is expected to show
    // it.
    return QStringLiteral("%1年%2月份").arg(today.year()).arg(today.month());
}

// The checks of the five salary-table items the frame shows.
QList<bool> Checks(const FakeMainFrame &frame)
{
    // The frame keeps a single checked table number; any number outside 1 to 5 counts as none
    // checked.
    QList<bool> checks(5, false);
    if (frame.checkedSalaryTable >= 1 && frame.checkedSalaryTable <= 5)
        checks[frame.checkedSalaryTable - 1] = true;
    return checks;
}

QList<bool> OnlyChecked(int table)
{
    QList<bool> checks(5, false);
    // table must lie in 1 to 5.
    checks[table - 1] = true;
    return checks;
}

void Damage(const SalaryFixture &f, int table)
{
    QByteArray bytes = f.fileBytes(table);
    // Flips the lowest bit of the last byte and writes the file back whole, which is enough for
    // the page to refuse it; the file must not be empty.
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x01);
    QFile file(f.run.file(SalaryTableFile(table)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class SalaryPageTest : public QObject
{
    Q_OBJECT

private slots:
    void openingNeedsTheSalaryRight_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("opens");
        // In these rows the page opens only when the third character is 1.
        QTest::newRow("salary right") << "0010" << true;
        QTest::newRow("all rights") << "1111" << true;
        QTest::newRow("all but salaries") << "1101" << false;
        QTest::newRow("no login") << "" << false;
    }
    void openingNeedsTheSalaryRight()
    {
        QFETCH(QString, rights);
        QFETCH(bool, opens);
        SalaryFixture f;
        SetRightsString(rights);
        OpenSalaryTableCommand(2);
        if (!opens) {
            // A refused opening leaves the frame on its home page with no table file, no rows and
            // no menu item checked.
            QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  抱歉！您没有当前的操作权限！  ")});
            QCOMPARE(f.messages.shown().first().title, QString());
            QCOMPARE(f.main->CurrentPage(), int(MainPage::Home));
            QCOMPARE(f.page()->TableFile(), QString());
            QCOMPARE(f.sheet().SheetRowCount(), 0);
            QCOMPARE(Checks(*f.main), QList<bool>(5, false));
            return;
        }
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.main->CurrentPage(), int(MainPage::Salary));
        QCOMPARE(f.page()->TableFile(), SalaryTableFile(2));
        // The combo is zero-based, so table 2 is index 1.
        QCOMPARE(f.page()->工资表组合框->currentIndex(), 1);
        QCOMPARE(f.page()->工资表标题标签->text(), QStringLiteral("教员工资表"));
        QCOMPARE(f.page()->工资日期标签->text(), ThisMonth());
        QCOMPARE(Checks(*f.main), OnlyChecked(2));
        QVERIFY(f.main->printEnabled);
        QCOMPARE(f.main->StatusText(2), QStringLiteral("    当前状态：教员工资管理"));
        QCOMPARE(f.main->StatusText(3),
                 QStringLiteral("    提示：移动方格光标直接键入修改内容，单击右键可弹出操作菜单！"));
        // A fresh table has only the caption row and the totals row 2, whose cells cannot be
        // edited.
        QCOMPARE(f.sheet().GetCellText(2, 1), QStringLiteral("合计："));
        QVERIFY(f.sheet().IsCellReadOnly(2, 3));
    }

    void titles_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<bool>("removeKey");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("title");
        // The first row writes its own title into config.ini; an empty value or a removed
        // config.ini both fall back to a default title ending with the table's number.
        QTest::newRow("own title") << 1 << false << "二〇二六年教师工资"
                                   << "二〇二六年教师工资";
        QTest::newRow("empty value") << 3 << false << ""
                                     << "阳光幼儿园教员工资表(表三)";
        QTest::newRow("missing key") << 5 << true << ""
                                     << "阳光幼儿园教员工资表(表五)";
    }
    void titles()
    {
        QFETCH(int, table);
        QFETCH(bool, removeKey);
        QFETCH(QString, value);
        QFETCH(QString, title);
        SalaryFixture f;
        if (removeKey)
            QVERIFY(QFile::remove(ConfigFilePath()));
        else
            QVERIFY(WriteIniText(ConfigFilePath(), QStringLiteral("Wages"), SalaryTableKey(table), value));
        // The combo opens tables as the menus do.
        f.page()->工资表组合框->setCurrentIndex(table - 1);
        // In Qt, setCurrentIndex alone does not emit activated, so the signal is emitted by hand,
        // as a user's choice would emit it.
        emit f.page()->工资表组合框->activated(table - 1);
        QCOMPARE(f.page()->工资表标题标签->text(), title);
        QCOMPARE(Checks(*f.main), OnlyChecked(table));
    }

    // Typing amounts: formatted, net and totals follow, and the file holds
    // exactly what the page shows after every edit.
    void editsAreSavedAtOnce()
    {
        SalaryFixture f;
        OpenSalaryTableCommand(1);
        // Amounts map to columns 2 upward, so 1200 lands in column 7 and 0.3 in column 8; empty
        // strings skip a column.
        f.addTeacher(QStringLiteral("李老师"),
                     {QStringLiteral("1000"), QString(), QString(), QString(), QString(), QStringLiteral("1200"),
                      QStringLiteral("0.3")});
        f.addTeacher(QStringLiteral("王老师"),
                     {QStringLiteral("850.5"), QString(), QString(), QString(), QStringLiteral("20")});
        QVERIFY(f.messages.shown().isEmpty());
        const Sheet &sheet = f.sheet();
        // The caption row, the two teachers and totals; 王老师 was added last, so it is row 2.
        QCOMPARE(sheet.SheetRowCount(), 4);
        // The net in column 9 adds columns 2 and 6: 850.50 + 20.00 = 870.50.
        QCOMPARE(f.rowTexts(sheet, 2), (QStringList{"王老师", "850.50", "", "", "", "20.00", "", "", "870.50"}));
        QCOMPARE(f.rowTexts(sheet, 3),
                 (QStringList{"李老师", "1000.00", "", "", "", "", "1200.00", "0.30", "-200.30"}));
        QCOMPARE(f.rowTexts(sheet, 4),
                 (QStringList{"合计：", "1850.50", "0.00", "0.00", "0.00", "20.00", "1200.00", "0.30", "670.20"}));
        QCOMPARE(f.fileSheet(1).GetCellText(4, 9), QStringLiteral("670.20"));
        QCOMPARE(f.rowTexts(f.fileSheet(1), 3), f.rowTexts(sheet, 3));

        // Zero, a negative amount and a word empty the cell; sums follow.
        for (const QString &typed : {QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("很多")}) {
            // Typing 300 first makes each invalid entry a real change of the cell.
            f.typeInto(2, 2, QStringLiteral("300"));
            f.typeInto(2, 2, typed);
            QCOMPARE(sheet.GetCellText(2, 2), QString());
            QCOMPARE(sheet.GetCellText(2, 9), QStringLiteral("20.00"));
            QCOMPARE(sheet.GetCellText(4, 2), QStringLiteral("1000.00"));
            // With column 2 of row 2 empty, the file's total net becomes 1000.00 + 20.00 - 1200.00
            // - 0.30 = -180.30.
            QCOMPARE(f.fileSheet(1).GetCellText(4, 9), QStringLiteral("-180.30"));
        }

        // A renamed teacher reaches the file with the next save.
        const QByteArray beforeRename = f.fileBytes(1);
        f.typeInto(3, 1, QStringLiteral("李明"));
        QCOMPARE(f.fileSheet(1).GetCellText(3, 1), QStringLiteral("李明"));
        // Changed bytes show that the rename was written to the file, not just to the cell.
        QVERIFY(f.fileBytes(1) != beforeRename);

        // The table comes back whole when it is opened again.
        OpenSalaryTableCommand(2);
        // Table 2 still holds only its caption and totals rows, untouched by the edits of table 1.
        QCOMPARE(f.sheet().SheetRowCount(), 2);
        OpenSalaryTableCommand(1);
        QCOMPARE(f.rowTexts(f.sheet(), 3),
                 (QStringList{"李明", "1000.00", "", "", "", "", "1200.00", "0.30", "-200.30"}));
        QCOMPARE(f.fileSheet(3).SheetRowCount(), 2);
    }

    void deletingRows()
    {
        SalaryFixture f;
        OpenSalaryTableCommand(4);
        // No teacher yet: the cursor rests on the totals row, which is not
        // painted as current.
        QCOMPARE(f.sheet().SheetRowCount(), 2);
        QCOMPARE(f.sheet().Cell(2, 1).backColour, SalaryWhite);
        // A nameless teacher with 7 in column 2, then 王老师 with 100 above it, so the totals row
        // shows 107.00.
        f.addTeacher(QString(), {QStringLiteral("7")});
        f.addTeacher(QStringLiteral("王老师"), {QStringLiteral("100")});
        QCOMPARE(f.sheet().SheetRowCount(), 4);
        QCOMPARE(f.sheet().GetCellText(4, 2), QStringLiteral("107.00"));

        // The totals row is refused.
        f.grid()->SetTableCursor(4, 2); // the page keeps the cursor off it
        QCOMPARE(f.grid()->TableCursorRow(), 3);
        f.messages.clear();
        // A row without a name goes without a question.
        QTest::mouseClick(f.page()->删除一行钮, Qt::LeftButton);
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.sheet().SheetRowCount(), 3);
        QCOMPARE(f.sheet().GetCellText(3, 2), QStringLiteral("100.00"));
        QCOMPARE(f.fileSheet(4).SheetRowCount(), 3);
        QCOMPARE(f.grid()->TableCursorRow(), 2);
        QCOMPARE(f.sheet().Cell(2, 1).backColour, SalaryHighlight);

        // Cancel keeps the row; the file is still written, unchanged.
        f.messages.queueAnswer(MessageAnswer::Cancel);
        const QByteArray before = f.fileBytes(4);
        // The question names the teacher in the cursor row.
        DeleteSalaryRowCommand();
        QCOMPARE(f.messages.lastText(), QStringLiteral("您确认要删除王老师的工资资料吗？"));
        QCOMPARE(f.messages.shown().last().title, QStringLiteral("询问"));
        QCOMPARE(f.messages.shown().last().buttons, MessageButtons::OkCancel);
        QCOMPARE(f.sheet().SheetRowCount(), 3);
        // Cancel still writes the file; its bytes change while its contents do not.
        QVERIFY(f.fileBytes(4) != before); // sealed afresh
        QCOMPARE(f.fileSheet(4).GetCellText(2, 1), QStringLiteral("王老师"));

        // OK deletes the only teacher: totals of 0.00.
        f.messages.queueAnswer(MessageAnswer::Ok);
        DeleteSalaryRowCommand();
        QCOMPARE(f.sheet().SheetRowCount(), 2);
        QCOMPARE(f.fileSheet(4).GetCellText(2, 2), QStringLiteral("0.00"));
        QCOMPARE(f.fileSheet(4).GetCellText(2, 9), QStringLiteral("0.00"));
        QCOMPARE(f.sheet().Cell(2, 1).backColour, SalaryWhite);

        // Now the cursor can only rest on the totals row: refused.
        f.messages.clear();
        // The cursor can only rest on the totals row here, so the command refuses with a Stop
        // message and deletes no row.
        DeleteSalaryRowCommand();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("抱歉！您不能删除“合计：”的资料！")});
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("错误"));
        QCOMPARE(f.messages.shown().first().icon, MessageIcon::Stop);
        QCOMPARE(f.sheet().SheetRowCount(), 2);
    }

    void cursorStaysInEditableCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("keptRow");
        QTest::addColumn<int>("keptColumn");
        // With teachers in rows 2 and 3 and totals in row 4, any column past 8 is moved back to 8
        // and the totals row back to row 3; the name column is allowed.
        QTest::newRow("net column") << 2 << 9 << 2 << 8;
        QTest::newRow("last column") << 3 << 10 << 3 << 8;
        QTest::newRow("totals row") << 4 << 3 << 3 << 3;
        QTest::newRow("totals net") << 4 << 9 << 3 << 8;
        QTest::newRow("name") << 2 << 1 << 2 << 1;
    }
    void cursorStaysInEditableCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, keptRow);
        QFETCH(int, keptColumn);
        SalaryFixture f;
        OpenSalaryTableCommand(1);
        f.addTeacher(QStringLiteral("甲"));
        f.addTeacher(QStringLiteral("乙"));
        f.grid()->SetTableCursor(row, column);
        QCOMPARE(f.grid()->TableCursorRow(), keptRow);
        QCOMPARE(f.grid()->TableCursorColumn(), keptColumn);
        // Column 5 shows that the highlight follows the row the cursor ends on, not the row asked
        // for.
        for (int r = 1; r <= 4; ++r)
            QCOMPARE(f.sheet().Cell(r, 5).backColour, r == keptRow ? SalaryHighlight : SalaryWhite);
    }

    // Opening a table again, with the cursor where the opening puts it,
    // still paints the current row.
    void reopenedTableShowsItsCurrentRow()
    {
        SalaryFixture f;
        OpenSalaryTableCommand(1);
        f.addTeacher(QStringLiteral("王老师"), {QStringLiteral("100")});
        // The last amount was typed in column 2, so the cursor is there before the table is
        // reopened.
        QCOMPARE(f.grid()->TableCursorColumn(), 2);
        OpenSalaryTableCommand(1);
        // Reopening puts the cursor on the first teacher row and paints it; the row below stays
        // white.
        QCOMPARE(f.grid()->TableCursorRow(), 2);
        QCOMPARE(f.sheet().Cell(2, 1).backColour, SalaryHighlight);
        QCOMPARE(f.sheet().Cell(3, 1).backColour, SalaryWhite);
    }

    void rightButtonPopsUpTheSalaryMenu()
    {
        SalaryFixture f;
        OpenSalaryTableCommand(1);
        // The main window is shown so that the click lands on a visible viewport.
        f.main->show();
        QTest::mouseClick(f.grid()->viewport(), Qt::RightButton, {}, QPoint(30, 30));
        // Exactly one popup is expected, the salary menu.
        QCOMPARE(f.main->poppedUp, QList<FrameMenu>{FrameMenu::Salary});
    }

    // Insert, Delete and F12 released on the grid run the row and settings
    // commands; typed into an open cell they belong to the cell.
    void gridKeys()
    {
        SalaryFixture f;
        OpenSalaryTableCommand(1);
        f.grid()->setFocus();
        // Insert on the grid adds a row that is saved at once and takes the cursor to row 2,
        // column 1.
        QTest::keyClick(f.grid(), Qt::Key_Insert);
        QCOMPARE(f.sheet().SheetRowCount(), 3);
        QCOMPARE(f.fileSheet(1).SheetRowCount(), 3);
        QCOMPARE(f.grid()->TableCursorRow(), 2);
        QCOMPARE(f.grid()->TableCursorColumn(), 1);

        f.grid()->SetTableCursor(2, 2);
        // Typing 1 opens the cell editor; Delete and Insert sent to the editor then act on its
        // text only, and the row count stays 3.
        QTest::keyClicks(f.grid(), QStringLiteral("1"));
        QVERIFY(f.grid()->IsEditing());
        QTest::keyClick(f.grid()->Editor(), Qt::Key_Delete);
        QTest::keyClick(f.grid()->Editor(), Qt::Key_Insert);
        QTest::keyClick(f.grid()->Editor(), Qt::Key_Return);
        QCOMPARE(f.sheet().SheetRowCount(), 3);

        QStringList opened;
        SetModalHandler([&](QDialog *dialog) -> int {
            opened.append(dialog->windowTitle());
            return QDialog::Rejected;
        });
        // F12 opens the salary settings window, which is recorded by its title and rejected.
        QTest::keyClick(f.grid(), Qt::Key_F12);
        SetModalHandler({});
        QCOMPARE(opened, QStringList{QStringLiteral("工资管理设置")});

        // Delete on the grid itself removes that row at once, without a question, leaving the
        // caption and totals rows.
        QTest::keyClick(f.grid(), Qt::Key_Delete); // the row has no name
        QCOMPARE(f.sheet().SheetRowCount(), 2);
        QVERIFY(f.messages.shown().isEmpty());
    }

    // A damaged table is refused and the table shown stays, with its file.
    void damagedTableKeepsTheTableShown()
    {
        SalaryFixture f;
        OpenSalaryTableCommand(1);
        f.addTeacher(QStringLiteral("王老师"), {QStringLiteral("100")});
        // Table 2 is damaged while table 1 is shown.
        Damage(f, 2);
        const QByteArray damaged = f.fileBytes(2);
        f.page()->工资表组合框->setCurrentIndex(1);
        // Choosing the damaged table raises the NoFile message with no title and opens nothing.
        emit f.page()->工资表组合框->activated(1);
        QCOMPARE(f.messages.texts(), QStringList{NoFile});
        QCOMPARE(f.messages.shown().first().title, QString());
        QCOMPARE(f.page()->TableFile(), SalaryTableFile(1));
        QCOMPARE(f.sheet().GetCellText(2, 1), QStringLiteral("王老师"));
        // The combo goes back to the table shown.
        QCOMPARE(f.page()->工资表组合框->currentIndex(), 0);
        QCOMPARE(Checks(*f.main), OnlyChecked(1));

        f.typeInto(2, 3, QStringLiteral("50"));
        // Column 3 is added into the net: 100.00 + 50.00 = 150.00, written to table 1's file while
        // table 2's damaged bytes stay as they were.
        QCOMPARE(f.fileSheet(1).GetCellText(2, 9), QStringLiteral("150.00"));
        QCOMPARE(f.fileBytes(2), damaged);

        // The settings name the table shown and write its title.
        QString heading;
        SetModalHandler([&](QDialog *dialog) -> int {
            auto *window = qobject_cast<SalarySettingsWindow *>(dialog);
            if (!window)
                return QDialog::Rejected;
            heading = window->标签1->text();
            window->工资表标题编辑框->setText(QStringLiteral("秋季工资"));
            QTest::mouseClick(window->确定按钮, Qt::LeftButton);
            return dialog->result();
        });
        SalarySettingsCommand();
        SetModalHandler({});
        // The heading and the ini key both name table 1, the table still shown, not the damaged
        // one that was chosen.
        QCOMPARE(heading, QStringLiteral("设置修改 工资表一 的工资项目名称"));
        QCOMPARE(ReadIniText(ConfigFilePath(), QStringLiteral("Wages"), QStringLiteral("工资表一")),
                 QStringLiteral("秋季工资"));
        // Table 2's title keeps its default in config.ini.
        QCOMPARE(ReadIniText(ConfigFilePath(), QStringLiteral("Wages"), QStringLiteral("工资表二")),
                 QStringLiteral("教员工资表"));
    }

    // A table that cannot be written is reported, and the old file stays.
    void failedSaveIsReported()
    {
        SalaryFixture f;
        OpenSalaryTableCommand(5);
        const QByteArray before = f.fileBytes(5);
        // The data folder is gone while the table is shown.
        const QString data = f.run.file(QStringLiteral("data"));
        // Without the data folder, the save that follows the insert cannot write; the folder is
        // renamed back before the checks.
        QVERIFY(QDir().rename(data, data + QStringLiteral(".away")));
        QTest::mouseClick(f.page()->插入一行钮, Qt::LeftButton);
        QVERIFY(QDir().rename(data + QStringLiteral(".away"), data));
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("保存工资表数据失败！")});
        QCOMPARE(f.messages.shown().first().icon, MessageIcon::Stop);
        // The failed save left table 5's old file exactly as it was.
        QCOMPARE(f.fileBytes(5), before);
    }

    void settingsWindowOk()
    {
        SalaryFixture f;
        OpenSalaryTableCommand(3);
        // Year index 5 and month index 11 are expected to give December of next year in the date
        // label.
        const QString month = QStringLiteral("%1年12月份").arg(QDate::currentDate().year() + 1);
        QStringList shown;
        SetModalHandler([&](QDialog *dialog) -> int {
            auto *window = qobject_cast<SalarySettingsWindow *>(dialog);
            if (!window)
                return QDialog::Rejected;
            // Records the window's starting state: heading, title, the year combo's size and
            // current text, the month combo's size, and the first and seventh item captions.
            shown << window->标签1->text() << window->工资表标题编辑框->text()
                  << QString::number(window->年份组合框->count()) << window->年份组合框->currentText()
                  << QString::number(window->月份组合框->count()) << window->工资项目编辑框[0]->text()
                  << window->工资项目编辑框[6]->text();
            window->工资表标题编辑框->setText(QStringLiteral("春季教职工工资"));
            window->年份组合框->setCurrentIndex(5);
            window->月份组合框->setCurrentIndex(11);
            // Item editor i maps to the caption cell in column i + 2, so item 0 goes to column 2
            // and the cleared item 6 empties column 8.
            window->工资项目编辑框[0]->setText(QStringLiteral("岗位工资"));
            window->工资项目编辑框[6]->clear();
            QTest::mouseClick(window->确定按钮, Qt::LeftButton);
            return dialog->result();
        });
        QTest::mouseClick(f.page()->工资设置按钮, Qt::LeftButton);
        SetModalHandler({});
        QCOMPARE(shown,
                 (QStringList{QStringLiteral("设置修改 工资表三 的工资项目名称"), QStringLiteral("教员工资表"),
                              QStringLiteral("10"), QStringLiteral("%1年").arg(QDate::currentDate().year()),
                              QStringLiteral("12"), QStringLiteral("基本工资"), QStringLiteral("个人所得税")}));
        QCOMPARE(f.page()->工资表标题标签->text(), QStringLiteral("春季教职工工资"));
        QCOMPARE(f.page()->工资日期标签->text(), month);
        QCOMPARE(ReadIniText(ConfigFilePath(), QStringLiteral("Wages"), QStringLiteral("工资表三")),
                 QStringLiteral("春季教职工工资"));
        // Only table 3's title key changes in config.ini.
        QCOMPARE(ReadIniText(ConfigFilePath(), QStringLiteral("Wages"), QStringLiteral("工资表一")),
                 QStringLiteral("教员工资表"));
        const Sheet saved = f.fileSheet(3);
        QCOMPARE(saved.GetCellText(1, 2), QStringLiteral("岗位工资"));
        QCOMPARE(saved.GetCellText(1, 8), QString());
        // The saved file still has one fixed caption row.
        QCOMPARE(saved.SheetFixedRows(), 1);

        // Opened again: the new title, this month again.
        OpenSalaryTableCommand(3);
        QCOMPARE(f.page()->工资表标题标签->text(), QStringLiteral("春季教职工工资"));
        // The title persists but the chosen month does not: reopening shows the current month
        // again.
        QCOMPARE(f.page()->工资日期标签->text(), ThisMonth());
    }

    void settingsWindowCancel()
    {
        SalaryFixture f;
        OpenSalaryTableCommand(2);
        const QStringList captions = f.rowTexts(f.sheet(), 1);
        SetModalHandler([&](QDialog *dialog) -> int {
            auto *window = qobject_cast<SalarySettingsWindow *>(dialog);
            if (!window)
                return QDialog::Rejected;
            window->工资表标题编辑框->setText(QStringLiteral("改了"));
            window->工资项目编辑框[2]->setText(QStringLiteral("改了"));
            // Cancel discards both the title and the item caption typed into the window.
            QTest::mouseClick(window->取消按钮, Qt::LeftButton);
            return dialog->result();
        });
        SalarySettingsCommand();
        SetModalHandler({});
        QCOMPARE(f.page()->工资表标题标签->text(), QStringLiteral("教员工资表"));
        QCOMPARE(f.rowTexts(f.sheet(), 1), captions);
        // The captions are unchanged on the page, in the file and in config.ini.
        QCOMPARE(f.rowTexts(f.fileSheet(2), 1), captions);
        QCOMPARE(ReadIniText(ConfigFilePath(), QStringLiteral("Wages"), QStringLiteral("工资表二")),
                 QStringLiteral("教员工资表"));
    }

    // Before any table is open the row and settings commands do nothing and
    // write no file.
    void commandsWaitForATable()
    {
        SalaryFixture f;
        // Fresh data files already exist, so an unchanged file shows that nothing was written.
        const QByteArray before = f.fileBytes(1);
        const QStringList opened = WindowsOpenedBy([] {
            AddSalaryRowCommand();
            DeleteSalaryRowCommand();
            SalarySettingsCommand();
        });
        // No window opens and no message is raised while no table has been opened.
        QCOMPARE(opened, QStringList());
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.fileBytes(1), before);
    }

    // Once the main window has gone home (a re-login does so), the page's
    // commands leave the table and its file alone.
    void commandsOnlyOnTheSalaryPage()
    {
        SalaryFixture f;
        OpenSalaryTableCommand(1);
        f.addTeacher(QStringLiteral("王老师"));
        const QByteArray before = f.fileBytes(1);
        // The table was open with one teacher before the frame went home.
        f.main->ResetToHomePage();
        const QStringList opened = WindowsOpenedBy([] {
            AddSalaryRowCommand();
            DeleteSalaryRowCommand();
            SalarySettingsCommand();
        });
        QCOMPARE(opened, QStringList());
        // The teacher row is still there and the file is unchanged.
        QCOMPARE(f.sheet().SheetRowCount(), 3);
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.fileBytes(1), before);
    }
};

#include "SalaryPageTest.moc"
KG_TEST(SalaryPageTest)
