#pragma once

#include "LabelGrid.h"

#include <QString>

namespace jianjie::labels {

// The texts the label sheets and their preview show.
class LabelMessages
{
public:
    static inline const QString labelTooBig = QStringLiteral("标签尺寸大于纸张，无法排列！");
    static inline const QString badSize = QStringLiteral("标签或纸张的尺寸不正确，无法排列标签！");
    static inline const QString noRecords = QStringLiteral("没有记录，无法打印标签！");
    static inline const QString noPrinter = QStringLiteral("没有安装打印机！");

    // Empty for a grid that holds labels.
    static QString of(LabelGrid::Error error)
    {
        switch (error) {
        case LabelGrid::Error::None:
            break;
        case LabelGrid::Error::BadSize:
            return badSize;
        case LabelGrid::Error::LabelTooBig:
            return labelTooBig;
        }
        return {};
    }
    static QString printFailed(const QString &reason)
    {
        return QStringLiteral("打印标签失败！\r%1").arg(reason);
    }
};

} // namespace jianjie::labels
