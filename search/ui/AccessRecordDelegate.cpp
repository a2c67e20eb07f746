/*
 * Paints each access record row as a framed panel. The first line shows who, date and time, the
 * second what was done, cut to fit, and a boxed, word-wrapped SQL text fills the rest. Values are
 * fetched by header name, so the model's column order does not matter. sizeHint gives every panel
 * the viewport's width and a fixed height, which lets the list use uniform sizes.
 */
#include "AccessRecordDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace jianjie::search::ui {

namespace {

// Scans the headers on every call and compares them ignoring case. It returns an empty string when
// no header matches.
QString cell(const QModelIndex &index, const QString &column)
{
    const QAbstractItemModel *model = index.model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString().compare(column, Qt::CaseInsensitive) == 0)
            return model->index(index.row(), c).data().toString();
    }
    return {};
}

} // namespace

void AccessRecordDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    // The 2-pixel inset leaves a gap between stacked panels. The selected panel gets a 2-pixel
    // highlight frame.
    const QRect panel = option.rect.adjusted(2, 2, -2, -2);
    const bool current = option.state & QStyle::State_Selected;
    painter->setPen(current ? QPen(option.palette.color(QPalette::Highlight), 2) : QPen(option.palette.color(QPalette::Mid)));
    painter->setBrush(option.palette.color(QPalette::Window));
    painter->drawRect(panel);

    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::WindowText));
    // Each text line is the font height plus 4 pixels.
    const int line = option.fontMetrics.height() + 4;
    QRect text = panel.adjusted(8, 4, -8, 0);
    text.setHeight(line);
    const QString who = u"访问人：%1    访问日期：%2    访问时间：%3"_s.arg(
        cell(index, u"访问人"_s), cell(index, u"访问日期"_s), cell(index, u"访问时间"_s));
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, who);
    text.translate(0, line);
    // The content is elided to the line's width, so it never wraps into the SQL box.
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(u"访问内容："_s + cell(index, u"访问内容"_s), Qt::ElideRight,
                                                    text.width()));

    // The box takes the height left below the second line. With a 104-pixel row starting at 0 and
    // 16-pixel lines, the panel spans 2 to 101, the second line ends at 37, and the box spans 41
    // to 96.
    QRect sql(panel.left() + 8, text.bottom() + 4, panel.width() - 16, panel.bottom() - text.bottom() - 8);
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->setBrush(option.palette.color(QPalette::Base));
    painter->drawRect(sql);
    painter->setPen(option.palette.color(QPalette::Text));
    // The clip keeps wrapped SQL that is too long from painting over the frame.
    painter->setClipRect(sql.adjusted(1, 1, -1, -1));
    painter->drawText(sql.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      cell(index, u"sql语句"_s).replace(u"\r\n"_s, u"\n"_s));
    painter->restore();
}

QSize AccessRecordDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // As wide as the view, so panels stack like the rows of a form.
    const auto *view = qobject_cast<const QAbstractItemView *>(parent());
    // The delegate is created with the list as its parent, so the view is found. Otherwise the
    // option's width is used.
    return {view ? view->viewport()->width() : option.rect.width(), panelHeight};
}

} // namespace jianjie::search::ui
