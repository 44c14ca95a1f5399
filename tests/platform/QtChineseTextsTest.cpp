// Qt's own texts read Chinese with the process in the C locale: the buttons
// of a message box, the print dialog and the print preview.
#include "TestRegistry.h"
#include "platform/QtTranslations.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

namespace {

// The English texts Qt draws when no catalogue is loaded.
const QStringList EnglishTexts = {"OK",         "Cancel",     "Yes",          "No",         "Print",
                                  "Printer",    "Name:",      "Output file:", "Options >>", "Print Preview",
                                  "Properties", "Page setup", "Close"};

// The captions of the labels, buttons and actions of `window`, the window
// title first.
QStringList ShownTexts(QWidget *window)
{
    // The window title goes in first, and empty captions are removed at the end, so an untitled
    // window or an icon-only button adds no empty entry for EnglishAmong to look up.
    QStringList texts{window->windowTitle()};
    for (QLabel *label : window->findChildren<QLabel *>())
        texts.append(label->text());
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts.append(button->text());
    for (QAction *action : window->findChildren<QAction *>())
        texts.append(action->text());
    texts.removeAll(QString());
    return texts;
}

// Each caption has its mnemonic ampersands removed and is then looked up whole in EnglishTexts, so
// "&Print" counts as "Print" but "Print..." does not match. The stripped matches are returned in
// the order found, and the list is empty when every caption is translated.
QStringList EnglishAmong(const QStringList &texts)
{
    QStringList found;
    for (const QString &text : texts) {
        QString plain = text;
        plain.remove(u'&');
        if (EnglishTexts.contains(plain))
            found.append(plain);
    }
    return found;
}

} // namespace

class QtChineseTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // The default locale is forced to C first, so Chinese captions can only come from the
    // catalogues InstallQtChineseTranslations loads and not from the system language. Both calls
    // must return true, so installing again is not reported as a failure.
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QCOMPARE(QLocale().name(), QStringLiteral("C"));
        QVERIFY(InstallQtChineseTranslations());
        QVERIFY(InstallQtChineseTranslations()); // a second call changes nothing
    }

    // Each row pairs one standard button with the Chinese caption its text must begin with. The
    // button is stored as an int and cast back to QMessageBox::StandardButton in the test.
    void messageBoxButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("OK") << int(QMessageBox::Ok) << QStringLiteral("确定");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("取消");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringLiteral("是");
        QTest::newRow("No") << int(QMessageBox::No) << QStringLiteral("否");
    }
    void messageBoxButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, caption);
        QMessageBox box;
        // The box shows only the one button under test, so box.button returns that button. A null
        // result means Qt did not create it.
        box.setStandardButtons(QMessageBox::StandardButton(button));
        QAbstractButton *shown = box.button(QMessageBox::StandardButton(button));
        QVERIFY(shown);
        // Ampersands are removed and only a prefix is compared, so a mnemonic marker after the
        // caption does not fail the check. For example, "确定(&O)" becomes "确定(O)", which still
        // starts with "确定".
        QString text = shown->text();
        text.remove(u'&');
        QVERIFY2(text.startsWith(caption), qPrintable(text));
    }

    // Both dialogs are built on one printer and never shown. The print dialog must yield some
    // captions, because an empty list would pass the English check without proving anything.
    void printDialogs()
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        QStringList texts = ShownTexts(&dialog);
        QVERIFY(!texts.isEmpty());
        QCOMPARE(EnglishAmong(texts), QStringList());

        QPrintPreviewDialog preview(&printer);
        texts = ShownTexts(&preview);
        QCOMPARE(EnglishAmong(texts), QStringList());
    }
};

KG_TEST(QtChineseTextsTest)
#include "QtChineseTextsTest.moc"
