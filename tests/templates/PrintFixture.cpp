/*
 * Sets up a private copy of the installation and fixed record and sender data for print tests.
 * InstalledCopy substitutes the CJK fonts, copies the install source tree into a temporary
 * directory and points ProgramDir at it. On destruction it gives back the root that was set
 * before, so copies made inside a test nest within the test class's copy. The field lists and
 * value maps are combined into RecordLists by recordList and senderList.
 */
#include "PrintFixture.h"

#include "ProgramDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>

using namespace Qt::StringLiterals;

namespace jianjie::test {

namespace {

// Walks every file below `from` and recreates its relative path under `to`, making folders as
// needed. It stops with false at the first folder or copy that fails. QFile::copy does not
// overwrite, so `to` must not already hold these files.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

// The previous root is read in the initializer, before the constructor body replaces it, so the
// destructor can restore it.
InstalledCopy::InstalledCopy()
    : m_previousRoot(settings::ProgramDir::root())
{
    useCjkFonts();
    // The root is switched even when the copy failed, so callers must check isValid before relying
    // on the files.
    m_valid = m_dir.isValid() && copyTree(QStringLiteral(JIANJIE_INSTALL_SOURCE), m_dir.path());
    settings::ProgramDir::setRoot(m_dir.path());
}

InstalledCopy::~InstalledCopy()
{
    // A copy made inside a test hands the program folder back to the copy of the test class.
    settings::ProgramDir::setRoot(m_previousRoot);
}

QString InstalledCopy::path(const QString &relative) const
{
    return m_dir.filePath(relative);
}

// A template that fails to open aborts the run, so callers always receive an opened document.
templates::TemplateDocument InstalledCopy::open(const QString &name) const
{
    templates::TemplateDocument document;
    const auto result = document.open(name);
    if (!result.ok())
        qFatal("cannot open the installed template %s", qPrintable(name));
    return document;
}

// Qt tries the substitutes in order: the serif face first, then the sans face when the serif one
// is not installed.
void useCjkFonts()
{
    const QStringList faces{u"Noto Serif CJK SC"_s, u"Noto Sans CJK SC"_s};
    QFont::insertSubstitutions(u"宋体"_s, faces);
}

QStringList recordFields()
{
    return {u"数据编号"_s, u"订单编号"_s, u"联系人"_s, u"公司名称"_s, u"手机"_s, u"电话"_s, u"邮政编码"_s,
            u"省市"_s,     u"公司地址"_s, u"商品名称"_s, u"数量"_s,   u"运费"_s, u"金额小写"_s, u"金额大写"_s,
            u"照片路径"_s, u"备注"_s};
}

QVariantMap recordValues(int number)
{
    // Two digits with zero padding: 7 gives "07", so 订单编号 becomes "DD202407". Numbers from 100 up
    // give three digits.
    const QString n = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    return {
        {u"数据编号"_s, number},
        {u"订单编号"_s, u"DD2024"_s + n},
        {u"联系人"_s, u"王小明"_s + n},
        {u"公司名称"_s, u"青禾茶庄"_s},
        {u"手机"_s, u"139001390"_s + n},
        {u"电话"_s, u"0571-8888"_s + n},
        {u"邮政编码"_s, u"310012"_s},
        {u"省市"_s, u"浙江"_s},
        {u"公司地址"_s, u"杭州市西湖区文三路"_s + n + u"号"_s},
        {u"商品名称"_s, u"龙井茶"_s},
        {u"数量"_s, 3},
        {u"运费"_s, 15},
        {u"金额小写"_s, 1234.5},
        {u"金额大写"_s, u"壹仟贰佰叁拾肆元伍角"_s},
        {u"照片路径"_s, QVariant()},
        {u"备注"_s, QVariant()},
    };
}

QStringList senderFields()
{
    return {u"店铺名称"_s, u"公司名称"_s, u"联系人"_s, u"手机"_s, u"电话"_s, u"邮政编码"_s, u"公司地址"_s};
}

QVariantMap senderValues()
{
    return {
        {u"店铺名称"_s, u"笺捷小店"_s},
        {u"公司名称"_s, u"笺捷商贸"_s},
        {u"联系人"_s, u"李掌柜"_s},
        {u"手机"_s, u"13800138000"_s},
        {u"电话"_s, u"010-62345678"_s},
        {u"邮政编码"_s, u"100081"_s},
        {u"公司地址"_s, u"北京市海淀区中关村大街"_s},
    };
}

// Records are numbered 1 to count, so a count of 0 gives a list with fields but no records. 备注 is
// marked as the memo field.
templates::RecordList recordList(int count)
{
    templates::RecordList list(recordFields());
    list.setMemoFields({u"备注"_s});
    for (int number = 1; number <= count; ++number)
        list.append(recordValues(number));
    return list;
}

templates::RecordList senderList()
{
    return templates::RecordList(senderFields(), {senderValues()});
}

} // namespace jianjie::test
