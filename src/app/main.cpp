#include "app/AppErrors.h"
#include "app/ProgramSetUp.h"
#include "app/ProgramStart.h"
#include "app/uniMain.h"
#include "core/uniData.h"
#include "platform/AppTexts.h"
#include "platform/BringToFront.h"
#include "platform/CommandGuard.h"
#include "platform/SingleInstance.h"

#include <cstdio>
#include <cstring>

namespace {
const char kHelp[] = "用法: tandrel [--home DIR]\n"
                     "线缆厂和线缆贸易公司销售部门的桌面程序：电缆产品库、原材料价格、消耗定额和结构成本，\n"
                     "报价单、销售(送货)单、回款和应收款，统计报表，客户和联系人，报表打印和设计。\n"
                     "\n"
                     "选项:\n"
                     "  --home DIR   程序主目录（数据文件 data/dozara.db、报表模板、Temp/）；\n"
                     "               也可用环境变量 TANDREL_HOME 指定。安装的程序默认使用\n"
                     "               $XDG_DATA_HOME/tandrel（~/.local/share/tandrel），\n"
                     "               在构建目录中运行时使用程序所在的目录\n"
                     "  --help       显示本帮助\n"
                     "  --version    显示版本\n";

// --help and --version are answered before any window or display is needed.
bool answeredInformationOption(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("tandrel " TANDREL_VERSION "\n", stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
    }
    return false;
}
}  // namespace

int main(int argc, char **argv)
{
    if (answeredInformationOption(argc, argv))
        return 0;
    TandrelApplication app(argc, argv);
    SetUpProgram(app);

    SingleInstance instance(AppTexts::InstanceIdentity);
    if (!instance.claim())
        return 0;  // the running copy has been asked to come to the front

    TfrmData data;
    frmData = &data;
    int code = 1;
    try {
        // A missing home or data file is made here on first start; a data
        // file that cannot be read is reported, with a restore offered.
        const std::unique_ptr<TfrmMain> main = StartProgram(data, app.arguments());
        if (!main) {
            frmData = nullptr;
            return 0;
        }
        QObject::connect(&instance, &SingleInstance::activationRequested, main.get(),
                         [window = main.get()] { BringToFront(window); });
        code = app.exec();
    } catch (...) {
        ShowCaughtError(nullptr, std::current_exception());
    }
    frmData = nullptr;
    return code;
}
