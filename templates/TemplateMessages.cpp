/*
 * Builds the Chinese message texts for the results of the template document and paper list jobs.
 */
#include "TemplateMessages.h"

#include <QDir>

namespace jianjie::templates {

QString TemplateMessages::paperExists(const QString &paper)
{
    return QStringLiteral("纸张名称 ") + paper + QStringLiteral(" 已经存在！请重新输入添加纸张！");
}

QString TemplateMessages::forResult(const TemplateDocument::Result &result)
{
    // The reason is joined to the native-separator path with a full-width colon, or stands alone
    // when the result has no path, as for message file errors.
    const QString path = QDir::toNativeSeparators(result.path);
    const QString because = result.path.isEmpty() ? result.reason
                                                  : QStringLiteral("%1：%2").arg(path, result.reason);
    switch (result.error) {
    case TemplateDocument::Error::None:
        return {};
    case TemplateDocument::Error::NoDocument:
        return QStringLiteral("请先在单据类型中选择一个单据！");
    case TemplateDocument::Error::BadName:
        // For BadName, path holds the rejected name, so it is inserted as it is, without separator
        // conversion.
        return QStringLiteral("单据名称“%1”不能用作文件名，请修改单据名称！").arg(result.path);
    case TemplateDocument::Error::WrongSize:
        // Example: a file of 100 bytes gives a text that shows 100 next to TemplateRecord::Size.
        return QStringLiteral("单据文件 %1 的长度是 %2 字节，不是 %3 字节，文件已损坏，不能打开！")
            .arg(path)
            .arg(result.sizeFound)
            .arg(TemplateRecord::Size);
    case TemplateDocument::Error::ReadFailed:
        return QStringLiteral("读取单据文件出错！\n%1").arg(because);
    case TemplateDocument::Error::WriteFailed:
        return QStringLiteral("保存单据文件出错！\n%1").arg(because);
    }
    return {};
}

QString TemplateMessages::forAdded(PaperSizes::Added added, const QString &paper, const QString &error)
{
    switch (added) {
    case PaperSizes::Added::Added:
    // Added gives no text here because the caller shows paperAdded; Empty shows nothing at all.
    case PaperSizes::Added::Empty:
        return {};
    case PaperSizes::Added::Exists:
        return paperExists(paper);
    case PaperSizes::Added::BadName:
    case PaperSizes::Added::WriteFailed:
        // BadName and WriteFailed share one text, which carries the caller's error string.
        return QStringLiteral("添加纸张出错！\n%1").arg(error);
    }
    return {};
}

} // namespace jianjie::templates
