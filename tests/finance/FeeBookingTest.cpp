/*
 * Checks fee booking and refund-amount normalization against a fresh school database set up by
 * FinanceFixture. A booking succeeds only for a child whose number, name and class match a saved
 * row of 学籍表. Each successful call writes one row to 财务表, with the date in its stored text form
 * and the operator given. A database refusal is reported as Failed. Refund amounts are checked
 * through a table of typed and stored texts, where an empty stored text means the input is
 * refused.
 */
#include "finance/FeeBooking.h"
#include "FinanceFixture.h"
#include "common/TestRegistry.h"

class FeeBookingTest : public QObject
{
    Q_OBJECT
private slots:
    void twoBookingsRecordTheOperator()
    {
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addChild(7, QStringLiteral("李小明"), QStringLiteral("小一班"));
        const QDate entry(2023, 9, 1);
        // Booking the same child twice with different operators must add two rows, each keeping
        // its own operator, not merge them or overwrite the first.
        for (const QString &operatorName : {QStringLiteral("张会计"), QStringLiteral("刘园长")}) {
            QCOMPARE(BookChildFee(QStringLiteral("小一班"), QStringLiteral("7"), QStringLiteral("李小明"), entry,
                                  QStringLiteral("430"), operatorName),
                     FeeBooking::Booked);
        }
        // The writer shows nothing: the window that called it does.
        QVERIFY(f.messages.texts().isEmpty());
        // The expected rows keep the amount as the typed text and write the date as 2023年9月1日.
        const QStringList first{QStringLiteral("小一班"),       "7",
                                QStringLiteral("李小明"),       "430",
                                QStringLiteral("2023年9月1日"), QStringLiteral("张会计")};
        QStringList second = first;
        second[5] = QStringLiteral("刘园长");
        // ORDER BY rowid puts the rows in insertion order, so the comparison can tell the first
        // booking from the second.
        QCOMPARE(FinanceFixture::rows(QStringLiteral("SELECT 所在班级, 学号, 姓名, 收费金额, 收费日期, 操作员 "
                                                     "FROM 财务表 ORDER BY rowid")),
                 (QList<QStringList>{first, second}));
    }

    // Each row either lacks a number, or differs from the saved child (number 7, its name, its
    // class) in exactly one field, or gives a number that is not purely digits; every case must be
    // refused.
    void unsavedChildIsRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::newRow("new child without number") << "" << QStringLiteral("李小明") << QStringLiteral("小一班");
        QTest::newRow("number not saved yet") << "8" << QStringLiteral("李小明") << QStringLiteral("小一班");
        QTest::newRow("name changed, not saved") << "7" << QStringLiteral("李晓明") << QStringLiteral("小一班");
        QTest::newRow("class changed, not saved") << "7" << QStringLiteral("李小明") << QStringLiteral("中一班");
        QTest::newRow("number not a number") << "7 or 1=1" << QStringLiteral("李小明") << QStringLiteral("小一班");
    }
    void unsavedChildIsRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, className);
        FinanceFixture f;
        FinanceFixture::addChild(7, QStringLiteral("李小明"), QStringLiteral("小一班"));
        QCOMPARE(BookChildFee(className, number, name, QDate(2023, 9, 1), QStringLiteral("430"), QStringLiteral("甲")),
                 FeeBooking::ChildNotSaved);
        // A refusal writes nothing to the ledger.
        QVERIFY(FinanceFixture::rows(QStringLiteral("SELECT * FROM 财务表")).isEmpty());
    }

    void failedInsertIsReported()
    {
        FinanceFixture f;
        FinanceFixture::addChild(7, QStringLiteral("李小明"), QStringLiteral("小一班"));
        // 收费金额 holds at most 20 characters: the database refuses the row.
        QCOMPARE(BookChildFee(QStringLiteral("小一班"), QStringLiteral("7"), QStringLiteral("李小明"),
                              QDate(2023, 9, 1), QString(21, u'9'), QStringLiteral("甲")),
                 FeeBooking::Failed);
        // A failed insert also leaves the ledger empty.
        QVERIFY(FinanceFixture::rows(QStringLiteral("SELECT * FROM 财务表")).isEmpty());
    }

    // A refund amount as typed and the form it is stored in; empty: refused.
    void normalizedRefundAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("whole yuan") << "35"
                                    << "35";
        QTest::newRow("one decimal is tenths") << "12.5"
                                               << "12.5";
        QTest::newRow("trailing zero dropped") << "12.50"
                                               << "12.5";
        QTest::newRow("cents") << "12.05"
                               << "12.05";
        QTest::newRow("below one yuan") << "0.5"
                                        << "0.5";
        // Trailing decimal zeros are stripped, and a point left with no decimals goes too: 8.00 is
        // stored as 8.
        QTest::newRow("zero decimals dropped") << "8.00"
                                               << "8";
        QTest::newRow("blanks around") << " 7 "
                                       << "7";
        QTest::newRow("point without decimals") << "12."
                                                << "";
        // At most two decimals are accepted; 1.005 needs a third.
        QTest::newRow("three decimals") << "1.005"
                                        << "";
        // Zero is refused even when it is written with decimals.
        QTest::newRow("zero") << "0.00"
                              << "";
        QTest::newRow("negative") << "-5"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letters") << "12a"
                                 << "";
        QTest::newRow("comma") << "12,5"
                               << "";
        QTest::newRow("unit typed along") << QStringLiteral("12元") << "";
        // Only ASCII digits count: a single full-width digit makes the whole text refused.
        QTest::newRow("full-width digit") << QStringLiteral("1２.5") << "";
        // A yuan part of eight digits is refused.
        QTest::newRow("eight digits of yuan") << "12345678"
                                              << "";
    }
    void normalizedRefundAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The result is compared exactly, so the trimming and stripping must produce exactly the
        // stored form.
        QCOMPARE(NormalizedRefundAmount(typed), stored);
    }
};

KG_TEST(FeeBookingTest)
#include "FeeBookingTest.moc"
