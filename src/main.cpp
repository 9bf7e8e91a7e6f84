#include "core/AppErrors.h"
#include "core/AppHome.h"
#include "core/SqlUtil.h"
#include "core/SysParameters.h"
#include "core/uniData.h"
#include "core/uniType.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>

int main(int argc, char **argv)
{
    TandrelApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tandrel"));
    app.setApplicationDisplayName(AppTexts::ApplicationTitle);

    TfrmData data;
    frmData = &data;
    try {
        ConnectAndLoadParameters(data, ResolveAppHome(app.arguments()));
    } catch (const DbError &e) {
        QMessageBox::critical(nullptr, AppTexts::MessageTitle, e.message());
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(SysParas.Title + QStringLiteral(" - ") + SysParas.UserName + QStringLiteral(" - ") +
                          SysParas.LatinTitle);
    window.setCentralWidget(new QMdiArea(&window));
    window.showMaximized();
    const int code = app.exec();
    frmData = nullptr;
    return code;
}
