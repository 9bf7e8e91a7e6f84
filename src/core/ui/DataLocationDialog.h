#pragma once
// "数据位置": where this user's desktop program keeps its data from the next
// start on: this computer's data file, or a database on the office server.

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class DataLocationDialog : public QDialog {
    Q_OBJECT

public:
    explicit DataLocationDialog(QWidget *parent = nullptr);

    // The chosen server's url, empty for this computer's data file. Throws
    // DbError when the server fields do not make a url.
    QString chosenLocation() const;
    void setLocation(const QString &serverUrl);
    // "测试连接": opens and closes a connection, says what it found.
    void TestConnection();
    // "确定": keeps the choice in the user's settings.
    void SaveAndClose();

    QRadioButton *fileChoice() const { return m_file; }
    QRadioButton *serverChoice() const { return m_server; }
    QLineEdit *hostField() const { return m_host; }
    QLineEdit *databaseField() const { return m_database; }
    QLineEdit *userField() const { return m_user; }
    QSpinBox *portField() const { return m_port; }
    QLabel *resultLine() const { return m_result; }

private:
    void updateEnabled();

    QRadioButton *m_file = nullptr;
    QRadioButton *m_server = nullptr;
    QLineEdit *m_host = nullptr;
    QSpinBox *m_port = nullptr;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_user = nullptr;
    QLabel *m_result = nullptr;
};
