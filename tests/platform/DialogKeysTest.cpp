/*
 * Checks KeepEnterFromButtons on a dialog holding a line edit and two buttons. One widget gets the
 * focus, and a single key is sent to it. Each button's clicked signal appends that button's object
 * name to a list, so the comma-joined list names every button that fired; an empty string means
 * none did. After the key, the dialog must still be visible, and no button may be the default.
 */
#include "TestRegistry.h"

#include "platform/ui/DialogKeys.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// Enter in a dialog: a button with the focus is pressed, as Space presses
// it; Enter in a box presses no button; no button is the default.
class DialogKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void enterPressesTheFocusedButtonOnly_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        // clang-format off
        QTest::newRow("Return on the first button") << "first" << int(Qt::Key_Return) << "first";
        QTest::newRow("Return on the second button") << "second" << int(Qt::Key_Return) << "second";
        QTest::newRow("keypad Enter on the second button") << "second" << int(Qt::Key_Enter) << "second";
        QTest::newRow("Space on the second button") << "second" << int(Qt::Key_Space) << "second";
        // Enter in the line edit presses nothing, because no button is the default.
        QTest::newRow("Return in the box") << "box" << int(Qt::Key_Return) << "";
        // With the focus on the dialog itself, Enter also presses no button.
        QTest::newRow("Return on the dialog") << "dialog" << int(Qt::Key_Return) << "";
        // clang-format on
    }
    void enterPressesTheFocusedButtonOnly()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, pressed);
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *box = new QLineEdit(&dialog);
        box->setObjectName(QStringLiteral("box"));
        layout->addWidget(box);
        QStringList clicked;
        for (const char *name : {"first", "second"}) {
            auto *button = new QPushButton(QString::fromLatin1(name), &dialog);
            button->setObjectName(QString::fromLatin1(name));
            layout->addWidget(button);
            connect(button, &QPushButton::clicked, &dialog,
                    [&clicked, button] { clicked.append(button->objectName()); });
        }
        // Applied once both buttons are children of the dialog, and before it is shown.
        KeepEnterFromButtons(&dialog);
        dialog.show();
        // Waiting until the window is exposed lets the focus change and the key click reach a live
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        // "dialog" picks the dialog itself. Any other name is looked up by the object names set
        // above, so a misspelled row fails at the next check.
        QWidget *target = focus == QLatin1String("dialog") ? &dialog : dialog.findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        // For example, Return on the second button gives the list ["second"], which joins to
        // "second".
        QCOMPARE(clicked.join(u','), pressed);
        // Still visible means Enter neither accepted nor rejected the dialog.
        QVERIFY(dialog.isVisible());
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            QVERIFY(!button->isDefault());
    }
};

KG_TEST(DialogKeysTest)
#include "DialogKeysTest.moc"
