// The table on screen: editing by the user (and only by the user) fires
// "cell edited", the cursor keeps off fixed rows and onto merged blocks, and
// the header rows stay in view.
#include "platform/ui/SheetView.h"
#include "TestRegistry.h"
#include "common/TryWait.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// A score sheet: one header row, then children with scores.
void FillScoreSheet(Sheet &s, int children)
{
    s.SetSheetSize(children + 1, 5);
    s.SetSheetFixedRows(1);
    s.SetCellText(1, 1, QStringLiteral("学号"));
    s.SetCellText(1, 2, QStringLiteral("姓名"));
    for (int r = 2; r <= children + 1; ++r) {
        s.SetCellText(r, 1, QString::number(r - 1));
        s.SetCellText(r, 2, QStringLiteral("幼儿%1").arg(r - 1));
    }
    s.SetCellsReadOnly(1, 1, children + 1, 2, true);
    s.SetCellStyle(2, 3, children, 3, StyleWholeNumber);
    s.SetCellAlignment(1, 1, children + 1, 5, CellAlignment::Centre);
}

// Types as a person does: the first key opens the editor, the rest go to it.
void Type(SheetView &view, const char *text)
{
    for (; *text; ++text)
        QTest::keyClick(view.IsEditing() ? static_cast<QWidget *>(view.Editor()) : &view, *text);
}

// What an input method sends to the widget with the keyboard: composing
// text (empty when the composition is cancelled), then the committed text.
void Compose(const QString &preedit)
{
    QInputMethodEvent event(preedit, {{QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}});
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &event);
}

// Commits `text` as a desktop input method does: until the commit has been
// delivered it still holds the text as composing, and a move of the keyboard
// away from the widget meanwhile makes it commit what it holds to that widget
// again (Qt asks it to commit just before it sends FocusAboutToChange).
class DesktopInputMethod : public QObject
{
public:
    void Commit(const QString &text)
    {
        m_target = QGuiApplication::focusObject();
        m_holding = text;
        qApp->installEventFilter(this);
        Send(text);
        qApp->removeEventFilter(this);
        m_holding.clear();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A few rounds show a window that commits again on each; a guard
        // keeps such a fault from running the test out of stack.
        if (event->type() == QEvent::FocusAboutToChange && watched == m_target && !m_holding.isEmpty()
            && m_rounds < 3) {
            ++m_rounds;
            Send(m_holding);
        }
        return false;
    }

private:
    void Send(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(m_target, &event);
    }

    QObject *m_target = nullptr;
    QString m_holding;
    int m_rounds = 0;
};

void Commit(const QString &text)
{
    DesktopInputMethod().Commit(text);
}

} // namespace

class SheetViewTest : public QObject
{
    Q_OBJECT

private:
    Sheet *m_sheet = nullptr;
    SheetView *m_view = nullptr;

private slots:
    void init()
    {
        m_sheet = new Sheet;
        FillScoreSheet(*m_sheet, 40);
        m_view = new SheetView;
        m_view->resize(600, 300);
        m_view->SetDataSource(m_sheet);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
    }
    void cleanup()
    {
        delete m_view;
        delete m_sheet;
    }

    void onlyUserEditsFireCellEdited()
    {
        QSignalSpy edited(m_view, &SheetView::cellEdited);
        m_sheet->SetCellText(2, 3, QStringLiteral("60")); // code: no event
        m_sheet->SetCellFontSize(2, 3, 1, 3, 50);
        QCOMPARE(edited.count(), 0);

        m_view->SetTableCursor(3, 4);
        Type(*m_view, "95");
        QVERIFY(m_view->IsEditing());
        QTest::keyClick(m_view->Editor(), Qt::Key_Return);
        QVERIFY(!m_view->IsEditing());
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.first(), (QList<QVariant>{3, 4}));
        QCOMPARE(m_sheet->GetCellText(3, 4), QStringLiteral("95"));

        // Escape keeps the old text; an unchanged text is no edit.
        Type(*m_view, "7");
        QTest::keyClick(m_view->Editor(), Qt::Key_Escape);
        QTest::keyClick(m_view, Qt::Key_F2);
        QTest::keyClick(m_view->Editor(), Qt::Key_Return);
        QCOMPARE(m_sheet->GetCellText(3, 4), QStringLiteral("95"));
        QCOMPARE(edited.count(), 1);

        // Leaving the cell with the mouse keeps what was typed.
        Type(*m_view, "5");
        const QRect other = m_view->CellRect(5, 5);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(m_sheet->GetCellText(3, 4), QStringLiteral("5"));
        QCOMPARE(edited.count(), 2);
        QCOMPARE(m_view->TableCursorRow(), 5);
        QCOMPARE(m_view->TableCursorColumn(), 5);
    }

    void readOnlyAndWholeNumberCells()
    {
        QSignalSpy edited(m_view, &SheetView::cellEdited);
        m_view->SetTableCursor(2, 2); // a name: read-only
        Type(*m_view, "x");
        QVERIFY(!m_view->IsEditing());
        QVERIFY(!m_view->EditCurrentCell());

        m_view->SetTableCursor(2, 3); // a score: digits only
        Type(*m_view, "a");
        QVERIFY(!m_view->IsEditing());
        Type(*m_view, "8x7");
        QCOMPARE(m_view->Editor()->text(), QStringLiteral("87"));
        QTest::keyClick(m_view->Editor(), Qt::Key_Down); // commits and moves
        QCOMPARE(m_sheet->GetCellText(2, 3), QStringLiteral("87"));
        QCOMPARE(m_view->TableCursorRow(), 3);

        m_view->SetCellsEditable(false);
        Type(*m_view, "1");
        QVERIFY(!m_view->IsEditing());
        QCOMPARE(edited.count(), 1);
    }

    void inputMethodTextGoesIntoTheCell_data()
    {
        QTest::addColumn<bool>("editorFirst");
        QTest::addColumn<QPoint>("cell"); // column, row
        QTest::addColumn<QStringList>("preedits");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("stored");
        const QStringList pinyin{QStringLiteral("l"), QStringLiteral("liu"), QStringLiteral("liuyang")};
        // clang-format off
        QTest::newRow("typed in a cell") << false << QPoint(4, 3) << pinyin << QStringLiteral("刘洋") << QStringLiteral("刘洋");
        QTest::newRow("editor opened first") << true << QPoint(4, 3) << pinyin << QStringLiteral("刘洋") << QStringLiteral("刘洋");
        QTest::newRow("committed at once") << false << QPoint(5, 4) << QStringList() << QStringLiteral("好") << QStringLiteral("好");
        QTest::newRow("composition cancelled") << false << QPoint(4, 3) << pinyin << QString() << QString();
        QTest::newRow("read-only cell") << false << QPoint(2, 3) << pinyin << QStringLiteral("刘洋") << QStringLiteral("幼儿2");
        QTest::newRow("digits in a score") << false << QPoint(3, 3) << QStringList() << QStringLiteral("95") << QStringLiteral("95");
        QTest::newRow("words in a score") << false << QPoint(3, 3) << pinyin << QStringLiteral("刘洋") << QString();
        // clang-format on
    }
    void inputMethodTextGoesIntoTheCell()
    {
        QFETCH(bool, editorFirst);
        QFETCH(QPoint, cell);
        QFETCH(QStringList, preedits);
        QFETCH(QString, commit);
        QFETCH(QString, stored);
        // Columns 4 and 5 take text (a remark), column 3 scores.
        m_sheet->SetCellStyle(2, 4, 40, 2, StyleNone);
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view));
        m_view->SetTableCursor(cell.y(), cell.x());
        m_view->setFocus();
        const bool editable = !m_sheet->IsCellReadOnly(cell.y(), cell.x());
        QCOMPARE(m_view->inputMethodQuery(Qt::ImEnabled).toBool(), editable);
        if (editorFirst)
            QTest::keyClick(m_view, Qt::Key_F2);

        const QRect cellRect =
            m_view->CellRect(cell.y(), cell.x()).translated(m_view->viewport()->mapTo(m_view, QPoint(0, 0)));
        for (const QString &preedit : preedits) {
            Compose(preedit);
            QCOMPARE(m_view->IsEditing(), editable);
            if (!editable)
                continue;
            // Composing happens in the cell: the editor there shows it, and
            // the input method's window is placed at it.
            QCOMPARE(m_view->Editor()->geometry(), m_view->CellRect(cell.y(), cell.x()).adjusted(1, 1, 0, 0));
            const QRect cursor = QGuiApplication::focusObject() == m_view
                ? m_view->inputMethodQuery(Qt::ImCursorRectangle).toRect()
                : m_view->Editor()
                      ->inputMethodQuery(Qt::ImCursorRectangle)
                      .toRect()
                      .translated(m_view->Editor()->mapTo(m_view, QPoint(0, 0)));
            QVERIFY2(cellRect.intersects(cursor), "the composing text is placed outside the cell");
            QCOMPARE(m_view->Editor()->text(), QString()); // composing text is no text yet
        }
        if (commit.isEmpty())
            Compose(QString());
        else
            Commit(commit);
        QCOMPARE(m_view->IsEditing(), editable && !stored.isEmpty());
        if (m_view->IsEditing()) {
            // The editor has the keyboard for what comes next, once the
            // commit has been delivered.
            KG_TRY_COMPARE(QApplication::focusWidget(), m_view->Editor());
            QCOMPARE(m_view->Editor()->text(), stored);
            QTest::keyClick(m_view->Editor(), Qt::Key_Return);
        }
        QVERIFY(!m_view->IsEditing());
        QCOMPARE(m_sheet->GetCellText(cell.y(), cell.x()), stored);
    }

    // Leaving a cell in the middle of a word ends the word there: what was
    // committed stays in that cell, the half-composed rest is dropped, and a
    // cell left before any word was committed keeps its stored text. What the
    // input method commits afterwards is typed into the cell the cursor is on.
    void compositionStaysInItsCell_data()
    {
        QTest::addColumn<QString>("firstWord"); // committed before the composition
        QTest::addColumn<QString>("move");
        QTest::addColumn<QPoint>("to"); // column, row
        QTest::addColumn<QString>("startKeeps");
        QTest::addColumn<QString>("toHolds");
        const QString none;
        const QString kept = QStringLiteral("王李");
        const QString word = QStringLiteral("找刘");
        // clang-format off
        QTest::newRow("click") << none << QStringLiteral("click") << QPoint(5, 5) << kept << word;
        QTest::newRow("arrow down") << none << QStringLiteral("down") << QPoint(4, 4) << kept << word;
        QTest::newRow("arrow right") << none << QStringLiteral("right") << QPoint(5, 3) << kept << word;
        QTest::newRow("click onto a score") << none << QStringLiteral("click") << QPoint(3, 4) << kept << QStringLiteral("60");
        QTest::newRow("click after a first word") << QStringLiteral("王") << QStringLiteral("click") << QPoint(5, 5) << QStringLiteral("王") << word;
        QTest::newRow("tab after a first word") << QStringLiteral("王") << QStringLiteral("tab") << QPoint(5, 3) << QStringLiteral("王") << word;
        // clang-format on
    }
    void compositionStaysInItsCell()
    {
        QFETCH(QString, firstWord);
        QFETCH(QString, move);
        QFETCH(QPoint, to);
        QFETCH(QString, startKeeps);
        QFETCH(QString, toHolds);
        m_sheet->SetCellStyle(2, 4, 40, 2, StyleNone);
        m_sheet->SetCellText(3, 4, QStringLiteral("王李"));
        m_sheet->SetCellText(4, 3, QStringLiteral("60"));
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view));
        m_view->SetTableCursor(3, 4);
        m_view->setFocus();
        QSignalSpy edited(m_view, &SheetView::cellEdited);
        if (!firstWord.isEmpty()) {
            Compose(QStringLiteral("wang"));
            Commit(firstWord);
            KG_TRY_COMPARE(QApplication::focusWidget(), m_view->Editor());
        }
        for (const QString &preedit :
             {QStringLiteral("z"), QStringLiteral("zhao"), QStringLiteral("找liu"), QStringLiteral("找刘")})
            Compose(preedit);
        QVERIFY(m_view->IsEditing());

        QWidget *keys = QApplication::focusWidget();
        if (move == QLatin1String("click"))
            QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->CellRect(to.y(), to.x()).center());
        else if (move == QLatin1String("down"))
            QTest::keyClick(keys, Qt::Key_Down);
        else if (move == QLatin1String("right"))
            QTest::keyClick(keys, Qt::Key_Right);
        else
            QTest::keyClick(keys, Qt::Key_Tab);
        QCOMPARE(m_view->TableCursorRow(), to.y());
        QCOMPARE(m_view->TableCursorColumn(), to.x());
        QVERIFY(!m_view->IsEditing());
        QCOMPARE(m_sheet->GetCellText(3, 4), startKeeps);
        QCOMPARE(edited.count(), firstWord.isEmpty() ? 0 : 1);

        // The input method commits after the move (it did not take the
        // request to commit, as when none is running).
        m_view->setFocus();
        Commit(QStringLiteral("找刘"));
        if (m_view->IsEditing()) {
            KG_TRY_COMPARE(QApplication::focusWidget(), m_view->Editor());
            QTest::keyClick(m_view->Editor(), Qt::Key_Return);
        }
        QCOMPARE(m_sheet->GetCellText(to.y(), to.x()), toHolds);
        QCOMPARE(m_sheet->GetCellText(3, 4), startKeeps);
    }

    void cursorKeepsOffFixedRowsAndOnBlocks()
    {
        QSignalSpy moved(m_view, &SheetView::cursorMoved);
        m_view->SetTableCursor(1, 1); // the header: the cursor goes below it
        QCOMPARE(m_view->TableCursorRow(), 2);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.last(), (QList<QVariant>{2, 1}));
        m_view->SetTableCursor(2, 1); // no move: no event
        QCOMPARE(moved.count(), 1);
        QTest::keyClick(m_view, Qt::Key_Up);
        QCOMPARE(m_view->TableCursorRow(), 2);
        m_view->SetTableCursor(999, -5);
        QCOMPARE(m_view->TableCursorRow(), 41);
        QCOMPARE(m_view->TableCursorColumn(), 1);

        m_sheet->MergeCells(5, 2, 2, 3); // rows 5-6, columns 2-4
        m_view->SetTableCursor(6, 4);
        QCOMPARE(m_view->TableCursorRow(), 5);
        QCOMPARE(m_view->TableCursorColumn(), 2);
        QTest::keyClick(m_view, Qt::Key_Right); // past the block
        QCOMPARE(m_view->TableCursorColumn(), 5);
        QTest::keyClick(m_view, Qt::Key_Left);
        QCOMPARE(m_view->TableCursorColumn(), 2);
        QTest::keyClick(m_view, Qt::Key_Down);
        QCOMPARE(m_view->TableCursorRow(), 7);

        // Rows removed by code take the cursor back onto the sheet.
        m_view->SetTableCursor(41, 3);
        m_sheet->DeleteSheetRows(30, 20);
        QCOMPARE(m_view->TableCursorRow(), 29);
    }

    void headerStaysInViewWhileScrolling()
    {
        QCoreApplication::processEvents();
        QScrollBar *bar = m_view->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const QRect header = m_view->CellRect(1, 1);
        m_view->SetTableCursor(41, 3);
        QVERIFY(bar->value() > 0);
        QCOMPARE(m_view->CellRect(1, 1), header);
        const QRect last = m_view->CellRect(41, 3);
        QVERIFY(last.bottom() < m_view->viewport()->height());
        QVERIFY(last.top() >= header.bottom());
        QCOMPARE(m_view->CellAt(header.center()), QPoint(1, 1));
        QCOMPARE(m_view->CellAt(last.center()), QPoint(3, 41));
        // A tall block whose first row has scrolled away is still painted.
        m_sheet->MergeCells(3, 5, 38, 1);
        m_sheet->SetCellBackColour(3, 5, 1, 1, qRgb(255, 0, 0));
        const QImage shot = m_view->viewport()->grab().toImage();
        const int x = m_view->CellRect(41, 5).center().x();
        QCOMPARE(shot.pixelColor(x, m_view->viewport()->height() / 2), QColor(255, 0, 0));
        // A click on the header does not put the cursor there.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, header.center());
        QCOMPARE(m_view->TableCursorRow(), 41);
    }

    void scaleAndUnbinding()
    {
        const QRect at100 = m_view->CellRect(2, 2);
        m_view->SetDisplayScale(200);
        const QRect at200 = m_view->CellRect(2, 2);
        QVERIFY(qAbs(at200.width() - 2 * at100.width()) <= 2);
        QVERIFY(qAbs(at200.height() - 2 * at100.height()) <= 2);

        // Zero-size columns and rows, pictures in them, and a sheet that goes away.
        m_sheet->SetSheetColumnWidth(3, 0);
        m_sheet->SetSheetRowHeight(2, 0);
        QImage image(0, 0, QImage::Format_RGB32);
        m_sheet->SetCellPicture(2, 3, image);
        QImage dot(1, 1, QImage::Format_RGB32);
        m_sheet->SetCellPicture(3, 3, dot);
        QVERIFY(!m_view->grab().isNull());
        {
            // A second view takes the sheet over; the first lets it go.
            SheetView other;
            other.SetDataSource(m_sheet);
            QCOMPARE(m_view->DataSource(), nullptr);
        }
        m_view->SetDataSource(m_sheet);
        delete m_sheet;
        m_sheet = nullptr;
        QCOMPARE(m_view->DataSource(), nullptr);
        QCOMPARE(m_view->TableCursorRow(), 0);
        QVERIFY(!m_view->grab().isNull());
    }
};

KG_TEST(SheetViewTest)
#include "SheetViewTest.moc"
