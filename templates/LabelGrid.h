#pragma once

#include "TemplateRecord.h"

#include "PrintTarget.h"

#include <QList>
#include <QPointF>
#include <QSize>

namespace jianjie::templates {

// How labels of one size lie on a sheet of paper: columns and rows without gaps or margins,
// filled column by column, and which records go on which sheet. All lengths are in 0.1 mm;
// with the feed direction 水平 the paper is turned, so its height runs across.
class LabelGrid
{
public:
    // Labels are laid out and drawn at 3.78 pixels per millimetre, whatever else the template has.
    static constexpr double LabelScale = 3.78;

    enum class Error {
        None,
        BadSize,     // a label or paper side is zero or negative
        LabelTooBig, // not one label fits the paper
    };

    LabelGrid(QSize label, QSize paper, TemplateRecord::FeedDirection direction);

    Error error() const;
    bool isValid() const { return error() == Error::None; }

    int across() const { return m_across; }
    int down() const { return m_down; }
    int perSheet() const { return m_across * m_down; }

    // ceil(records / perSheet); 0 when no label fits.
    qint64 sheetCount(qint64 records) const;
    // Record number (from 0) of the first label of sheet `sheet` (from 1).
    qint64 firstRecord(qint64 sheet) const;
    // Labels on sheet `sheet` when there are `records` records.
    int labelsOn(qint64 sheet, qint64 records) const;
    // Top-left corner of cell `cell` (from 0, column by column), millimetres.
    QPointF cellOriginMm(int cell) const;

    // The cells of one sheet, their top-left corners in millimetres in the order they fill.
    QList<QPointF> cellOriginsMm() const;

    // The sheet as it lies in the printer: width across, height down.
    QSize sheetSize() const;
    // The custom paper a label print asks for: the paper as named, portrait for 垂直 and
    // landscape for 水平.
    printing::PaperSetup paperSetup() const;

private:
    QSize m_label;
    QSize m_paper;
    TemplateRecord::FeedDirection m_direction;
    int m_across = 0;
    int m_down = 0;
};

} // namespace jianjie::templates
