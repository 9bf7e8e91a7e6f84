#include "core/ui/DataLocationDialog.h"

#include "core/DataFile.h"
#include "core/DataLocationSetting.h"
#include "core/SqlDialect.h"
#include "core/SqlUtil.h"
#include "core/StoreLocation.h"
#include "core/uniData.h"
#include "platform/CommandGuard.h"
#include "platform/MessageBoxes.h"

#include <QAtomicInt>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QAtomicInt testCounter;
}

DataLocationDialog::DataLocationDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("数据位置"));
    auto *layout = new QVBoxLayout(this);
    m_file = new QRadioButton(QStringLiteral("本机的数据文件"));
    m_server = new QRadioButton(QStringLiteral("办公室的数据库服务器（PostgreSQL）"));
    layout->addWidget(m_file);
    layout->addWidget(m_server);
    auto *form = new QFormLayout;
    m_host = new QLineEdit;
    m_port = new QSpinBox;
    m_port->setRange(1, 65535);
    m_port->setValue(5432);
    m_database = new QLineEdit;
    m_user = new QLineEdit;
    form->addRow(QStringLiteral("服务器:"), m_host);
    form->addRow(QStringLiteral("端口:"), m_port);
    form->addRow(QStringLiteral("数据库:"), m_database);
    form->addRow(QStringLiteral("用户:"), m_user);
    layout->addLayout(form);
    auto *test = new QPushButton(QStringLiteral("测试连接"));
    test->setAutoDefault(false);
    layout->addWidget(test, 0, Qt::AlignLeft);
    m_result = new QLabel;
    m_result->setWordWrap(true);
    layout->addWidget(m_result);
    layout->addWidget(new QLabel(QStringLiteral("密码不保存：启动时输入，或由 PGPASSWORD、~/.pgpass 提供。\n"
                                                "新的数据位置在下次启动时生效。")));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(m_file, &QRadioButton::toggled, this, &DataLocationDialog::updateEnabled);
    connect(test, &QPushButton::clicked, this, Guarded(this, [this] { TestConnection(); }));
    connect(buttons, &QDialogButtonBox::accepted, this, Guarded(this, [this] { SaveAndClose(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setLocation(SavedDataLocation());
}

void DataLocationDialog::setLocation(const QString &serverUrl)
{
    ServerLocation server;
    if (IsServerUrl(serverUrl)) {
        try {
            server = ParseServerUrl(serverUrl);
        } catch (const DbError &) {
            // A setting edited by hand: the fields stay blank to be filled again.
        }
    }
    (IsServerUrl(serverUrl) ? m_server : m_file)->setChecked(true);
    m_host->setText(server.host);
    m_port->setValue(server.port);
    m_database->setText(server.database);
    m_user->setText(server.user);
    updateEnabled();
}

QString DataLocationDialog::chosenLocation() const
{
    if (m_file->isChecked())
        return {};
    ServerLocation server;
    server.host = m_host->text().trimmed();
    server.port = m_port->value();
    server.database = m_database->text().trimmed();
    server.user = m_user->text().trimmed();
    const QString url = ServerUrl(server);
    if (server.host.isEmpty() || server.database.isEmpty() || server.user.isEmpty())
        throw DbError(QStringLiteral("请填写服务器、数据库和用户。"));
    ParseServerUrl(url);  // names a url cannot carry are refused here
    return url;
}

void DataLocationDialog::TestConnection()
{
    const QString url = chosenLocation();
    if (url.isEmpty()) {
        m_result->setText(QStringLiteral("本机的数据文件不需要连接。"));
        return;
    }
    const QString name = QStringLiteral("tandrel-test-connection-%1").arg(testCounter.fetchAndAddRelaxed(1));
    QString password;
    for (;;) {
        try {
            QSqlDatabase db = OpenServerConnection(name, url, password);
            const QString version =
                SqlScalar(db, QStringLiteral("select current_setting('server_version')")).toString();
            QString found = QStringLiteral("数据库里有本系统的数据。");
            try {
                CheckServerHoldsProgramData(db, url);
            } catch (const DbError &e) {
                found = e.message();
            }
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            m_result->setText(QStringLiteral("连接成功（PostgreSQL %1）。%2").arg(version, found));
            return;
        } catch (const DbError &e) {
            if (e.code() == 23) {
                bool ok = false;
                password = QInputDialog::getText(this, QStringLiteral("数据位置"),
                                                 QStringLiteral("用户 %1 的密码:").arg(m_user->text()),
                                                 QLineEdit::Password, {}, &ok);
                if (ok)
                    continue;
            }
            m_result->setText(e.message());
            throw;
        }
    }
}

void DataLocationDialog::SaveAndClose()
{
    SaveDataLocation(chosenLocation());
    accept();
}

void DataLocationDialog::updateEnabled()
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_host, m_port, m_database, m_user})
        w->setEnabled(m_server->isChecked());
}
