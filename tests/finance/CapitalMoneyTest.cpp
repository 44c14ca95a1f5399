/*
 * Checks how an amount in cents becomes the capital-numeral text printed on receipts. It runs a
 * table of cents and expected texts, plus a check of the whole-yuan variant. The rows cover runs
 * of zeros inside and after the 万 and 亿 groups, jiao and fen parts, a negative sign and an amount
 * too large to write.
 */
#include "finance/CapitalMoney.h"
#include "common/TestRegistry.h"

#include <QtTest>

class CapitalMoneyTest : public QObject
{
    Q_OBJECT
private slots:
    void capitalText_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        auto row = [](const char *name, qint64 cents, const char *text) {
            QTest::newRow(name) << cents << QString::fromUtf8(text);
        };
        row("zero", 0, "零元整");
        row("one", 100, "壹元整");
        row("ten keeps its digit", 1000, "壹拾元整");
        row("fifteen", 1500, "壹拾伍元整");
        row("receipt total", 43000, "肆佰叁拾元整");
        row("inner zero", 10500, "壹佰零伍元整");
        // 100500 cents is 1005 yuan: the empty hundreds and tens places collapse into a single 零.
        row("two inner zeros one 零", 100500, "壹仟零伍元整");
        row("trailing zeros dropped", 100000, "壹仟元整");
        row("thousand ten", 101000, "壹仟零壹拾元整");
        row("ten thousand", 1000000, "壹万元整");
        row("zero after wan", 1000500, "壹万零伍元整");
        row("wan then hundreds", 1010000, "壹万零壹佰元整");
        row("wan then thousands", 1100000, "壹万壹仟元整");
        row("hundred thousand", 10000000, "壹拾万元整");
        row("wan group inner zero", 101000000, "壹佰零壹万元整");
        row("million and one", 100000100, "壹佰万零壹元整");
        row("max of eight places", 9999999900, "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元整");
        row("hundred million", 10000000000, "壹亿元整");
        row("yi then one", 10000000100, "壹亿零壹元整");
        row("yi then wan", 10001000000, "壹亿零壹万元整");
        row("yi then ten million", 11000000000, "壹亿壹仟万元整");
        row("wan yi", 100000000000000, "壹万亿元整");
        row("wan yi and yi", 100010000000000, "壹万零壹亿元整");
        row("jiao only", 50, "伍角整");
        row("fen only", 5, "伍分");
        row("yuan and jiao", 150, "壹元伍角整");
        // 105 cents is 1 yuan, 0 jiao and 5 fen: the empty jiao is written as 零, and a text that
        // ends in fen takes no 整.
        row("zero jiao written", 105, "壹元零伍分");
        row("jiao and fen", 32532, "叁佰贰拾伍元叁角贰分");
        row("negative", -43000, "负肆佰叁拾元整");
        // 10^18 cents is past the amounts the text can hold, so the expected text is empty.
        row("too large", 1000000000000000000, "");
    }
    void capitalText()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(CapitalMoneyText(cents), text);
    }

    void wholeYuan()
    {
        // This variant takes whole yuan: 430 yuan gives the same text as 43000 cents does above.
        QCOMPARE(CapitalMoneyTextOfYuan(430), QStringLiteral("肆佰叁拾元整"));
        QCOMPARE(CapitalMoneyTextOfYuan(1000), QStringLiteral("壹仟元整"));
    }
};

KG_TEST(CapitalMoneyTest)
#include "CapitalMoneyTest.moc"
