/*
 * Holds the fixed texts shown while printing labels and turns a grid error into its message; the
 * too-big and bad-size texts are references to the shared print messages, so both always read
 * alike.
 */
#pragma once

#include "LabelGrid.h"
#include "PrintMessages.h"

#include <QString>

namespace jianjie::labels {

using LabelGrid = templates::LabelGrid;

// The texts the label sheets and their preview show.
class LabelMessages
{
public:
    static inline const QString &labelTooBig = templates::PrintMessages::labelTooBig;
    static inline const QString &badSize = templates::PrintMessages::badLabelSize;
    static inline const QString noRecords = QStringLiteral("没有记录，无法打印标签！");
    static inline const QString noPrinter = QStringLiteral("没有安装打印机！");

    // Empty for a grid that holds labels.
    static QString of(templates::LabelGrid::Error error)
    {
        // None breaks out to the empty string, which callers read as no problem.
        switch (error) {
        case templates::LabelGrid::Error::None:
            break;
        case templates::LabelGrid::Error::BadSize:
            return badSize;
        case templates::LabelGrid::Error::LabelTooBig:
            return labelTooBig;
        }
        return {};
    }
    static QString printFailed(const QString &reason)
    {
        // The reason follows on its own line, since "\r" breaks the line in the message window.
        return QStringLiteral("打印标签失败！\r%1").arg(reason);
    }
};

} // namespace jianjie::labels
