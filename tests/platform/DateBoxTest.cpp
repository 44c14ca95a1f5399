/*
 * Tests DateBox with Qt Test's data-driven slots: each _data slot adds named columns and rows, and
 * the slot of the same name runs once per row, reading the columns back with QFETCH.
 * storedTextsRoundTrip loads a stored string into a box that already holds another date, then
 * checks three things: what the box shows, whether it has a value, and what it would store again.
 * keysEmptyAndRefill sends one key to a shown, focused box and checks whether the box emptied, and
 * whether an emptied box refills from today.
 */
#include "TestRegistry.h"

#include "platform/ui/DateBox.h"

#include <QLineEdit>
#include <QTest>

// The date box as the user works it: what it shows, what it gives back, and
// the keys that empty or fill it.
class DateBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void storedTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("emptyAllowed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QString>("storedAgain");
        // Built once per table in the box's year-month-day form, because rows that refuse
        // emptiness expect today's date to be both shown and stored.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy年M月d日"));
        // clang-format off
        QTest::newRow("a date") << "2019年3月5日" << true << "2019年3月5日" << true << "2019年3月5日";
        QTest::newRow("empty") << "" << true << "" << false << "";
        // Text of only blanks counts as empty: nothing is shown, there is no value, and the empty
        // string is stored back.
        QTest::newRow("blanks") << "  " << true << "" << false << "";
        // Where empty is allowed, text that is not a date gives no value, but the exact text
        // survives to be shown and stored again.
        QTest::newRow("no date, kept as it stands") << "2019.3.5" << true << "2019.3.5" << false << "2019.3.5";
        QTest::newRow("before the first day offered") << "1752年9月14日" << true << "1752年9月14日" << false << "1752年9月14日";
        // With Emptiness::Refused, empty or unreadable stored text is replaced by today's date, so
        // the value exists and the stored text changes.
        QTest::newRow("empty where a date is needed") << "" << false << today << true << today;
        QTest::newRow("no date where a date is needed") << "2019.3.5" << false << today << true << today;
        // clang-format on
    }
    void storedTextsRoundTrip()
    {
        QFETCH(QString, stored);
        QFETCH(bool, emptyAllowed);
        QFETCH(QString, shown);
        QFETCH(bool, hasValue);
        QFETCH(QString, storedAgain);
        DateBox box(nullptr, emptyAllowed ? DateBox::Emptiness::Allowed : DateBox::Emptiness::Refused);
        box.setValue(QDate(2001, 2, 3)); // another record's date shown before
        box.showStoredText(stored);
        // Trimmed so that only the visible characters are compared, not any leading or trailing
        // spaces.
        QCOMPARE(box.text().trimmed(), shown);
        QCOMPARE(box.value().has_value(), hasValue);
        QCOMPARE(box.storedText(), storedAgain);
    }

    void keysEmptyAndRefill_data()
    {
        QTest::addColumn<bool>("emptyAllowed");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<bool>("emptied");
        // Delete empties the box even with only the day section selected; Backspace empties it
        // only when the whole text is selected.
        QTest::newRow("Delete") << true << int(Qt::Key_Delete) << false << true;
        QTest::newRow("Backspace over the whole date") << true << int(Qt::Key_Backspace) << true << true;
        QTest::newRow("Backspace in one part") << true << int(Qt::Key_Backspace) << false << false;
        // With Emptiness::Refused, Delete leaves the date in place.
        QTest::newRow("Delete where a date is needed") << false << int(Qt::Key_Delete) << false << false;
    }
    void keysEmptyAndRefill()
    {
        QFETCH(bool, emptyAllowed);
        QFETCH(int, key);
        QFETCH(bool, selectAll);
        QFETCH(bool, emptied);
        DateBox box(nullptr, emptyAllowed ? DateBox::Emptiness::Allowed : DateBox::Emptiness::Refused);
        box.setValue(QDate(2020, 5, 6));
        // The box is shown and focused so the key click is handled as real typing. The day section
        // is selected so a key without selectAll acts on one part only.
        box.show();
        box.setFocus();
        box.setSelectedSection(QDateTimeEdit::DaySection);
        if (selectAll)
            box.selectAll();
        QTest::keyClick(&box, Qt::Key(key));
        // Emptied means exactly that the box no longer has a value.
        QCOMPARE(!box.value().has_value(), emptied);
        // The remaining checks only make sense for rows that emptied the box.
        if (!emptied)
            return;
        QCOMPARE(box.text().trimmed(), QString());
        QCOMPARE(box.storedText(), QString());
        // Stepping an empty box starts from today, never from its placeholder.
        QTest::keyClick(&box, Qt::Key_Up);
        QCOMPARE(box.value(), std::optional<QDate>(QDate::currentDate()));
    }
};

KG_TEST(DateBoxTest)
#include "DateBoxTest.moc"
