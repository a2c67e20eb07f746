#pragma once

#include "PaperSizes.h"
#include "TemplateDocument.h"

#include <QString>

namespace jianjie::templates {

// The texts the windows show for the results of the template and paper jobs.
class TemplateMessages
{
public:
    static inline const QString offsetsNotNumbers = QStringLiteral("左边距 上边距 应该填写数字!");

    static inline const QString noPaperList = QStringLiteral("Not");
    static inline const QString newPaperTitle = QStringLiteral("输入新纸张名称");
    static inline const QString newPaperPrompt = QStringLiteral("纸张名称");
    static inline const QString paperAdded = QStringLiteral("新纸张添加成功！");
    static QString paperExists(const QString &paper);

    static inline const QString pictureDialogTitle = QStringLiteral("请选择一个jpg图片文件");
    static inline const QString pictureFilter = QStringLiteral("图片文件(*.jpg)");

    // Empty for a result without error.
    static QString forResult(const TemplateDocument::Result &result);
    // Empty for Added, whose message is paperAdded, and for Empty, which shows nothing.
    static QString forAdded(PaperSizes::Added added, const QString &paper, const QString &error);
};

} // namespace jianjie::templates
