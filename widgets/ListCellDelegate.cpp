#include "ListCellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {
// Laid-out texts kept per list: a screen shows a few hundred cells.
constexpr int CachedTexts = 4096;
} // namespace

ListCellDelegate::ListCellDelegate(QObject *parent) : QStyledItemDelegate(parent), m_texts(CachedTexts)
{}

const QStaticText &ListCellDelegate::LaidOut(const QString &text, const QFont &font) const
{
    if (font != m_font) {
        m_texts.clear();
        m_font = font;
    }
    if (const QStaticText *cached = m_texts.object(text))
        return *cached;
    auto *laidOut = new QStaticText(text);
    laidOut->setTextFormat(Qt::PlainText);
    laidOut->prepare(QTransform(), font);
    m_texts.insert(text, laidOut);
    return *laidOut;
}

void ListCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QString text = opt.text;
    // A cell with nothing but its text (the rows' own background is the
    // view's) needs no more of the style; otherwise the style paints the
    // cell without its text: background, selection, focus, and places the
    // text.
    const bool textOnly = !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus))
        && opt.backgroundBrush.style() == Qt::NoBrush
        && !(opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration));
    opt.text.clear();
    if (!textOnly)
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty())
        return;

    // The text where and how the style puts it: inside the focus frame's
    // margin, aligned as the cell asks, in the selection's colour when
    // selected.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect cell = textOnly ? opt.rect : style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const QRect area = cell.adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                                ? QPalette::Active
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setPen(
        opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    painter->setClipRect(area, Qt::IntersectClip);
    const QStaticText &laidOut = LaidOut(text, opt.font);
    if (laidOut.size().width() <= area.width()) {
        const QRect place = QStyle::alignedRect(opt.direction, opt.displayAlignment, laidOut.size().toSize(), area);
        painter->drawStaticText(place.topLeft(), laidOut);
    } else {
        painter->drawText(area, int(opt.displayAlignment),
                          opt.fontMetrics.elidedText(text, opt.textElideMode, area.width()));
    }
    painter->restore();
}
