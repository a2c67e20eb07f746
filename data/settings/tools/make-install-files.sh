#!/bin/sh
# Writes the default files of install/: text files in GBK with CR LF line ends, and the pictures
# drawn by jianjie_install_pictures. Usage: make-install-files.sh <built jianjie_install_pictures>
set -eu

pictures=${1:?usage: $0 <path of the built jianjie_install_pictures>}
out=$(cd "$(dirname "$0")/../../.." && pwd)/install
mkdir -p "$out/set" "$out/ts"

# list FILE LINE... : one GBK line per argument, each ended by CR LF.
list() {
    file=$1
    shift
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t GBK > "$out/$file"
}

list ServerList.Cfg 127.0.0.1:211 local 192.168.1.10:211 192.168.1.11:211
list ts/start.txt 0

list set/khzlFieldList.dat 数据编号 订单编号 买家昵称 联系人 公司名称 公司类型 手机 区号 电话 \
    邮政编码 地区 省市 县市 公司地址 货号 商品名称 数量 单价 运费 金额小写 金额大写 重量 付款方式 \
    订单日期 订单状态 快递公司 快递单号 发货日期 买家留言 行业代码 行业名称 照片路径
list set/khzlFieldList_select.dat 公司类型 地区 付款方式 订单状态 快递公司
list set/fxrFieldList.dat 店铺名称 公司名称 联系人 手机 区号 电话 邮政编码 省市 县市 公司地址 备注
list set/fxrFieldList_select.dat 店铺名称

list set/paperList 快递单 信封 A4
list set/MorenPaper A4
list set/快递单.p 2300 1270
list set/信封.p 2200 1100
list set/A4.p 2100 2970

list set/喷墨垂直上纸.txt \
    "单据竖着放进送纸口，要打印的一面朝上，单据的上端先进打印机。" \
    "把导纸板推到贴紧单据，不要让单据歪斜。" \
    "先用白纸试印一张，与单据对齐后再正式打印。" \
    "若打印内容整体偏移，请修改左边距、上边距（单位0.1毫米）。"
list set/喷墨水平上纸.txt \
    "单据横着放进送纸口，要打印的一面朝上，单据的左端先进打印机。" \
    "把导纸板推到贴紧单据，不要让单据歪斜。" \
    "先用白纸试印一张，与单据对齐后再正式打印。" \
    "若打印内容整体偏移，请修改左边距、上边距（单位0.1毫米）。"
list set/特快专递上纸.txt \
    "特快专递单横着放进送纸口，收件人一栏朝上，单据的上端先进打印机。" \
    "多联单据请撕开连接处后逐张放入，把导纸板推到贴紧单据。" \
    "先用白纸试印一张，与单据对齐后再正式打印。" \
    "若打印内容整体偏移，请修改左边距、上边距（单位0.1毫米）。"

QT_QPA_PLATFORM=offscreen "$pictures" "$out"
