/*
 * Shows the fixed steps for getting and importing the order report, with a check box that stops
 * the guide from opening at start. The choice lives in ts\start.txt under the program folder.
 * showAtStart reads it, and each click on the box writes it at once through rememberChoice, not
 * when the window closes.
 */
#include "ImportGuideWindow.h"

#include "DataModule.h"
#include "ListFile.h"
#include "ProgramDir.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::exchange::ui {

namespace {

const QString startFile = u"ts\\start.txt"_s;

QLabel *line(const QString &text, const QString &name = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

ImportGuideWindow::ImportGuideWindow(data::DataModule &module, QWidget *parent)
    : platform::CentredDialog(parent)
    , m_module(module)
{
    setObjectName(u"Tcanshuw"_s);
    setWindowTitle(u"如何使用集铺订单数据"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(line(u"第一步：登录集铺的卖家中心，打开“已卖出的宝贝”列表。"_s));
    layout->addWidget(line(u"第二步：选择“批量导出”，把订单报表文件保存到桌面。"_s));
    layout->addWidget(line(
        u"第三步：在本软件中选择“导入数据[&D]”菜单的第一项“导入集铺订单数据”，选择刚保存的文件，导入后即可用已经设置好的快递单模板打印。"_s));
    layout->addWidget(line(u"此帮助可在软件帮助菜单中找到"_s));
    layout->addWidget(line(u"解决疑难："_s));
    layout->addWidget(line(u"技术支持：请联系本店的系统管理员"_s, u"supportLine"_s));

    m_dontShow = new QCheckBox(u"下次登录不提示"_s);
    m_dontShow->setObjectName(u"CheckBox1"_s);
    // The box starts ticked whenever the guide would not open at start, including when the file is
    // missing.
    m_dontShow->setChecked(!showAtStart());
    connect(m_dontShow, &QCheckBox::clicked, this, &ImportGuideWindow::rememberChoice);
    auto *close = new QPushButton(u"关闭提示"_s);
    close->setObjectName(u"Button1"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_dontShow);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    resize(520, sizeHint().height());
}

bool ImportGuideWindow::showAtStart()
{
    // Only a trimmed "0" means show; when no value comes back, value_or gives an empty string and
    // the result is false.
    return settings::ListFile::readValue(settings::ProgramDir::path(startFile)).value_or(QString()).trimmed() == u"0"_s;
}

void ImportGuideWindow::rememberChoice(bool dontShow)
{
    QString error;
    // The ts folder is made before the file is written; if either step fails, the error text from
    // that step is shown.
    if (!settings::ProgramDir::ensureFolder(u"ts"_s, &error)
        || !settings::ListFile::writeValue(settings::ProgramDir::path(startFile), dontShow ? u"1"_s : u"0"_s, &error))
        m_module.showMessage(u"保存设置失败！\r"_s + error);
}

} // namespace jianjie::exchange::ui
