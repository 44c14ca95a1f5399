/*
 * Tests the tuition settings window. In it, boxes 1 to 4 hold one class's fee amounts and boxes 5
 * to 8 hold four fee names shared by every class. Button 1 saves the amounts into the fee table
 * and the names into the fee names file, and each part reports its own message. The tests cover
 * tab order, the amount parser's limits, saving after another window has changed the same amounts,
 * limits on fee names, the GBK names file and how a damaged one reads, failure with no class or a
 * closed database, and the administrator right needed to open the window. Except for the pure
 * parser test, each test first builds a FinanceFixture, which records messages and hands out
 * queued answers.
 */
#include "finance/TuitionSettingsWindow.h"
#include "FinanceFixture.h"
#include "common/TestRegistry.h"
#include "finance/ClassFees.h"
#include "finance/FeeNamesFile.h"
#include "platform/Gbk.h"
#include "school/SchoolSettingsWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fills the four amount boxes and the four name boxes; QStringList::value gives an empty string
// past the list's end, so a shorter list clears the remaining boxes.
void SetBoxes(TuitionSettingsWindow &w, const QStringList &amounts, const QStringList &names)
{
    QLineEdit *amountBoxes[] = {w.编辑框1, w.编辑框2, w.编辑框3, w.编辑框4};
    QLineEdit *nameBoxes[] = {w.编辑框5, w.编辑框6, w.编辑框7, w.编辑框8};
    for (int i = 0; i < 4; ++i) {
        amountBoxes[i]->setText(amounts.value(i));
        nameBoxes[i]->setText(names.value(i));
    }
}

// The four names written to and expected back from the names file in several tests.
const QStringList kNames{QStringLiteral("学费"), QStringLiteral("管理费"), QStringLiteral("伙食费"),
                         QStringLiteral("保教费")};

} // namespace

class TuitionSettingsWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void tabRunsNameThenAmount()
    {
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        TuitionSettingsWindow w;
        QStringList order;
        // Walks the focus chain from the first name box and skips widgets without tab focus. The
        // eight boxes must alternate name, amount for each fee in turn.
        QWidget *box = w.编辑框5;
        for (int i = 0; i < 8; ++i) {
            order.append(box->objectName());
            // The do-while always moves at least once, so the current box is never counted twice.
            do
                box = box->nextInFocusChain();
            while (!(box->focusPolicy() & Qt::TabFocus));
        }
        QCOMPARE(order,
                 (QStringList{"编辑框5", "编辑框1", "编辑框6", "编辑框2", "编辑框7", "编辑框3", "编辑框8", "编辑框4"}));
    }

    void saveWritesFeesWithAndWithoutRow_data()
    {
        QTest::addColumn<bool>("hasRow");
        QTest::newRow("class with a fee row") << true;
        QTest::newRow("class without a fee row") << false;
    }
    void saveWritesFeesWithAndWithoutRow()
    {
        QFETCH(bool, hasRow);
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addClass(QStringLiteral("中一班"));
        // The first class always has a fee row; the data row decides whether the second one does.
        FinanceFixture::addFees(QStringLiteral("小一班"), 1, 2, 3, 4);
        if (hasRow)
            FinanceFixture::addFees(QStringLiteral("中一班"), 300, 50, 200, 100);

        TuitionSettingsWindow w;
        // Index 1 is the second class added; without a fee row its amount boxes come up empty.
        ChooseComboItem(w.查看班级名组合框, 1);
        QCOMPARE(w.编辑框1->text(), hasRow ? QStringLiteral("300") : QString());
        // The blanks around 45 must be dropped before storing, as the check below shows.
        SetBoxes(w, {QStringLiteral("380"), QStringLiteral(" 45 "), QStringLiteral("5"), QStringLiteral("0")}, kNames);
        f.messages.clear();
        QTest::mouseClick(w.按钮1, Qt::LeftButton);

        // Amounts and names are saved separately, each with its own message, amounts first.
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("修改数据已保存！"), QStringLiteral("保存费用名称成功！")}));
        // Ordered by rowid, the second class comes last whether its row was updated in place or
        // newly inserted, so both data rows expect the same table.
        QCOMPARE(FinanceFixture::rows(QStringLiteral("SELECT 所在班级, 学费, 管理费, 伙食费, 保教费 FROM 收费表 "
                                                     "ORDER BY rowid")),
                 (QList<QStringList>{{QStringLiteral("小一班"), "1", "2", "3", "4"},
                                     {QStringLiteral("中一班"), "380", "45", "5", "0"}}));
        QCOMPARE(ReadFeeNames(), kNames);

        // Choosing the other class and back reloads only the amounts.
        ChooseComboItem(w.查看班级名组合框, 0);
        QCOMPARE(w.编辑框1->text(), QStringLiteral("1"));
        QCOMPARE(w.编辑框5->text(), QStringLiteral("学费"));
        ChooseComboItem(w.查看班级名组合框, 1);
        QCOMPARE(w.编辑框2->text(), QStringLiteral("45"));
    }

    void amountValidation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("zero") << "0" << true << qint64(0);
        QTest::newRow("blanks around") << "  380 " << true << qint64(380);
        QTest::newRow("leading zeros") << "0045" << true << qint64(45);
        // The valid range is 0 to 99999999; the next row is one over it.
        QTest::newRow("largest") << "99999999" << true << qint64(99999999);
        QTest::newRow("too large") << "100000000" << false << qint64(0);
        // Far past the range of qint64, so the parser must refuse it rather than wrap.
        QTest::newRow("huge") << "999999999999999999999999" << false << qint64(0);
        QTest::newRow("negative") << "-5" << false << qint64(0);
        QTest::newRow("plus sign") << "+5" << false << qint64(0);
        QTest::newRow("fraction") << "12.5" << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("digits then letters") << "12a" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        // Only ASCII digits count; full-width digits are refused.
        QTest::newRow("full-width digits") << QStringLiteral("１２") << false << qint64(0);
        QTest::newRow("inner blank") << "1 2" << false << qint64(0);
    }
    void amountValidation()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, amount);
        // Preset to -1 so a valid parse that never wrote the value would show up as a mismatch.
        qint64 parsed = -1;
        QCOMPARE(ParseFeeAmount(text, &parsed), valid);
        if (valid)
            QCOMPARE(parsed, amount);
    }

    // An amount typed with blanks is stored trimmed: saving it twice, or
    // another window storing the same amount, finds no change made
    // elsewhere and, the second time, nothing to save.
    void amountTypedWithBlanksIsNoConflict()
    {
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addFees(QStringLiteral("小一班"), 300, 50, 200, 100);
        TuitionSettingsWindow w;
        // The window opens on the only class, so box 1 is its first fee, currently 300.
        w.编辑框1->setText(QStringLiteral(" 400"));
        f.messages.clear();
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("修改数据已保存！")});
        // After the save the box shows the stored, trimmed text.
        QCOMPARE(w.编辑框1->text(), QStringLiteral("400"));
        f.messages.clear();
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        // The second save compares the box with the stored 400 and finds nothing changed.
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("没有要保存的修改！")});

        // The box holds 60 with blanks while another window stores 60 for the same fee; the
        // trimmed values agree, so this is not treated as a conflict.
        w.编辑框2->setText(QStringLiteral(" 60 "));
        ClassFees other;
        other.Amounts = {400, 60, 200, 100};
        QVERIFY(SaveClassFees(QStringLiteral("小一班"), other));
        // Delivers the pending change notices to the window before it is checked.
        DeliverChanges();
        QCOMPARE(w.编辑框2->text(), QStringLiteral("60"));
        f.messages.clear();
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        // Nothing to save, and the table still holds the other window's values.
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("没有要保存的修改！")});
        QCOMPARE(FinanceFixture::rows(QStringLiteral("SELECT 学费, 管理费, 伙食费, 保教费 FROM 收费表")),
                 (QList<QStringList>{{"400", "60", "200", "100"}}));
    }

    // An amount typed here that another window stored meanwhile: the question
    // names the fee by the name the window shows for it; 否 to the only
    // change writes nothing and says so, 是 writes it.
    void amountChangedElsewhereAsks_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes") << true << QStringList{QStringLiteral("修改数据已保存！")} << "60";
        // Declining the only change writes nothing and keeps the other window's 70.
        QTest::newRow("no") << false << QStringList{QStringLiteral("没有要保存的修改！")} << "70";
    }
    void amountChangedElsewhereAsks()
    {
        QFETCH(bool, overwrite);
        QFETCH(QStringList, after);
        QFETCH(QString, stored);
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addFees(QStringLiteral("小一班"), 300, 50, 200, 100);
        QVERIFY(WriteFeeNames(kNames));
        TuitionSettingsWindow w;
        // Typed 60 while the stored value is still 50.
        w.编辑框2->setText(QStringLiteral("60"));
        ClassFees other;
        // Another window stores 70 for the same fee before this window saves.
        other.Amounts = {300, 70, 200, 100};
        QVERIFY(SaveClassFees(QStringLiteral("小一班"), other));
        DeliverChanges();
        // The change notice leaves the typed 60 in place rather than overwriting it.
        QCOMPARE(w.编辑框2->text(), QStringLiteral("60"));
        f.messages.clear();
        // The queued answer replies to the overwrite question raised by the click.
        f.messages.queueAnswer(overwrite ? MessageAnswer::Yes : MessageAnswer::No);
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        // The question names the fee by the text of its name box, which the names file filled, and
        // uses a CRLF line break.
        QCOMPARE(f.messages.texts(),
                 QStringList{QStringLiteral("管理费已在其他窗口中被修改！\r\n您要用本窗口中的内容覆盖吗？")} + after);
        QCOMPARE(FinanceFixture::rows(QStringLiteral("SELECT 管理费 FROM 收费表")), (QList<QStringList>{{stored}}));
    }

    void invalidAmountWritesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not a number") << "abc";
        QTest::newRow("negative") << "-5";
        QTest::newRow("huge") << "100000000";
    }
    void invalidAmountWritesNothing()
    {
        QFETCH(QString, text);
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addFees(QStringLiteral("小一班"), 1, 2, 3, 4);
        TuitionSettingsWindow w;
        // Only the fourth amount is invalid, yet none of the four amounts and none of the names
        // may be written.
        SetBoxes(w, {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), text}, kNames);
        f.messages.clear();
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  费用金额必须是0至99999999之间的整数！  ")});
        QCOMPARE(FinanceFixture::rows(QStringLiteral("SELECT 学费, 管理费, 伙食费, 保教费 FROM 收费表")),
                 (QList<QStringList>{{"1", "2", "3", "4"}}));
        // The names file is not created either, so amounts and names are checked before anything
        // is written.
        QVERIFY(!QFile::exists(FeeNamesFilePath()));
    }

    void overlongFeeNameIsRefused()
    {
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        TuitionSettingsWindow w;
        // Ten Chinese characters fit; one more does not.
        const QString fits = QString(10, QChar(u'费'));
        // Box 6 gets eleven characters. QLineEdit::setText does not consult the validator, so here
        // only the save-time check refuses it.
        SetBoxes(w, {"1", "2", "3", "4"}, {fits, fits + u'费', QString(), QString()});
        f.messages.clear();
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  费用名称不能超过10个汉字！  ")});
        // The amounts are valid and a class exists, yet no fee row is written because a name is
        // too long.
        QVERIFY(FinanceFixture::rows(QStringLiteral("SELECT * FROM 收费表")).isEmpty());
        QVERIFY(!QFile::exists(FeeNamesFilePath()));

        // Typing stops at the limit.
        QString typed = fits + u'费';
        int pos = int(typed.size());
        // The validator refuses an eleven-character text with the cursor at its end, so typing
        // cannot reach it.
        QCOMPARE(w.编辑框6->validator()->validate(typed, pos), QValidator::Invalid);
    }

    void namesFileRoundTripAndAbsence()
    {
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        // A new fixture starts without a names file, so all name boxes come up empty.
        QVERIFY(!QFile::exists(FeeNamesFilePath()));
        {
            TuitionSettingsWindow w;
            for (QLineEdit *box : {w.编辑框5, w.编辑框6, w.编辑框7, w.编辑框8})
                QVERIFY(box->text().isEmpty());
            SetBoxes(w, {"1", "2", "3", "4"},
                     {QStringLiteral("保育费"), QStringLiteral("杂费"), QString(), QStringLiteral("午餐 费")});
            // The window is destroyed at the end of this block, before the file is read.
            QTest::mouseClick(w.按钮1, Qt::LeftButton);
        }
        // The file is GBK text under the section and keys the receipt reads.
        QFile file(FeeNamesFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file is compared as GBK bytes, the encoding the receipt reads.
        QVERIFY(bytes.contains(GbkEncode(QStringLiteral("[名称设置]"))));
        QVERIFY(bytes.contains(GbkEncode(QStringLiteral("名称1=保育费"))));
        file.close();

        TuitionSettingsWindow again;
        QCOMPARE(again.编辑框5->text(), QStringLiteral("保育费"));
        QCOMPARE(again.编辑框6->text(), QStringLiteral("杂费"));
        QCOMPARE(again.编辑框7->text(), QString());
        QCOMPARE(again.编辑框8->text(), QStringLiteral("午餐 费"));

        // A line break cannot add lines to the file.
        QVERIFY(WriteFeeNames({QStringLiteral("学费\r\n[名称设置]\r\n名称2=坏"), QStringLiteral("杂费")}));
        // Fewer than four names read back padded with empty strings, four in all.
        QCOMPARE(ReadFeeNames(),
                 (QStringList{QStringLiteral("学费[名称设置]名称2=坏"), QStringLiteral("杂费"), QString(), QString()}));
    }

    void damagedNamesFileReadsAsNames()
    {
        FinanceFixture f;
        QFile file(FeeNamesFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sixteen bytes that do not form a valid names file.
        file.write(QByteArray("\xff\xfe\x00garbage[\n=\n\x81", 16));
        file.close();
        const QStringList names = ReadFeeNames();
        // Reading never fails: there are still four names, all empty.
        QCOMPARE(names.size(), 4);
        QVERIFY(names.join(QString()).isEmpty());
    }

    void noClassAndReadFailure()
    {
        FinanceFixture f;
        {
            TuitionSettingsWindow w;
            // Opening with no class shows this message at once.
            QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("目前没有班级数据！请先进行校务设置！")});
            // Without a class the amounts cannot be stored; the names still are.
            f.messages.clear();
            SetBoxes(w, {"1", "2", "3", "4"}, kNames);
            QTest::mouseClick(w.按钮1, Qt::LeftButton);
            // The amounts fail for lack of a class while the names are still saved, in that order.
            QCOMPARE(f.messages.texts(),
                     (QStringList{QStringLiteral("保存数据失败！"), QStringLiteral("保存费用名称成功！")}));
            QVERIFY(FinanceFixture::rows(QStringLiteral("SELECT * FROM 收费表")).isEmpty());
        }
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addClass(QStringLiteral("中一班"));
        TuitionSettingsWindow w;
        f.messages.clear();
        // Closes the shared school database so the next fee read fails.
        SchoolDatabase().CloseDatabase();
        w.编辑框1->setText(QStringLiteral("77"));
        // Switching class tries to read that class's fees and fails.
        ChooseComboItem(w.查看班级名组合框, 1);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("    读取费用列表失败！   "));
        QCOMPARE(f.messages.shown()[0].title, QStringLiteral("错误"));
        // One error with the stop icon, and the typed 77 is kept rather than cleared.
        QCOMPARE(f.messages.shown()[0].icon, MessageIcon::Stop);
        QCOMPARE(w.编辑框1->text(), QStringLiteral("77"));
    }

    void openingNeedsAdministratorRight_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("opens");
        QTest::newRow("administrator") << "0001" << true;
        QTest::newRow("all but administrator") << "1110" << false;
        // Five characters end in 1 and still do not open, so the string's length is checked as
        // well as the right.
        QTest::newRow("malformed") << "11111" << false;
    }
    void openingNeedsAdministratorRight()
    {
        QFETCH(QString, rights);
        QFETCH(bool, opens);
        FinanceFixture f(rights);
        FinanceFixture::addClass(QStringLiteral("小一班"));
        // Returns the title of the modal that opened, or an empty string when none did.
        QCOMPARE(FinanceFixture::openedModalTitle(OpenTuitionSettingsWindow),
                 opens ? QStringLiteral("学费设置") : QString());
        f.messages.clear();

        // The school settings' 费用设置 button reaches the same opener.
        RegisterTuitionSettingsOpener();
        SchoolSettingsWindow settings;
        auto *button = FindChild<QPushButton>(&settings, QStringLiteral("课程设置按钮1"));
        QVERIFY(button);
        QCOMPARE(FinanceFixture::openedModalTitle([button] { QTest::mouseClick(button, Qt::LeftButton); }),
                 opens ? QStringLiteral("学费设置") : QString());
        // Clears the handler once the check is done.
        SetSchoolSettingsFeesHandler({});
        // Messages were cleared after the first attempt, so a refusal leaves exactly one message
        // from the button.
        QCOMPARE(f.messages.texts(), opens ? QStringList() : QStringList{QStringLiteral("您没有操作权限！")});
    }
};

KG_TEST(TuitionSettingsWindowTest)
#include "TuitionSettingsWindowTest.moc"
