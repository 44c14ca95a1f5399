#pragma once
// Paints the cells of a list from a cache of laid-out texts. The item
// delegate Qt brings lays out (shapes) each cell's text anew on every paint
// and measures it for eliding, which made the first repaint of a filled
// list cost several times the query that filled it. A list repeats its
// texts (classes, genders, dates, common names), so the laid-out texts of
// one list serve most of its cells; a text too wide for its cell is elided
// as before.
#include <QCache>
#include <QFont>
#include <QStaticText>
#include <QStyledItemDelegate>

class ListCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ListCellDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // `text` laid out in `font`; the cache starts afresh when the font
    // changes.
    const QStaticText &LaidOut(const QString &text, const QFont &font) const;

    mutable QCache<QString, QStaticText> m_texts;
    mutable QFont m_font;
};
