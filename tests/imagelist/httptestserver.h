#pragma once

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QTcpServer;

// A small HTTP server on 127.0.0.1 for the icon search tests: each request's path and query
// go to the handler, whose answer is sent with Content-Length and the connection closed.
class THttpTestServer : public QObject {
public:
    struct Answer {
        int Status = 200;
        QByteArray Type = "text/plain";
        QByteArray Body;
        bool Hang = false; // never answers
    };
    using Handler = std::function<Answer(const QString& pathAndQuery)>;

    explicit THttpTestServer(Handler handler);
    QString Base() const; // http://127.0.0.1:<port>
    QStringList Requests; // path and query of every request, in order
    QList<QByteArray> Heads; // the header block of every request

private:
    QTcpServer* FServer;
    Handler FHandler;
};

// A square PNG picture of one colour, as the services serve them.
QByteArray PngBytes(int size, QColor colour);
