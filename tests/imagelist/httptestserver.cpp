/*
 * Answers local HTTP requests for tests. Each connection's bytes are gathered until the header
 * block ends, the request target and the header block are recorded, and the handler's answer is
 * written with its length before the connection closes. A Hang answer leaves the connection open
 * with nothing written.
 */
#include "httptestserver.h"
#include "imageencode.h"

#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

THttpTestServer::THttpTestServer(Handler handler) : FServer(new QTcpServer(this)), FHandler(std::move(handler))
{
    // Port 0 lets the system choose a free port, which Base reads back.
    FServer->listen(QHostAddress::LocalHost, 0);
    connect(FServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = FServer->nextPendingConnection()) {
            // One buffer for each connection, freed when its socket is destroyed.
            auto* buffer = new QByteArray;
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                // Until the blank line arrives, the partial header stays buffered; the clear below
                // drops any bytes after it.
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end);
                buffer->clear();
                // The target is the request line's second word, so GET /a?b HTTP/1.1 gives /a?b.
                const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
                const QString target = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
                Requests << target;
                Heads << head;
                const Answer answer = FHandler(target);
                if (answer.Hang)
                    return;
                QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.Status) + " X\r\nContent-Type: " + answer.Type +
                                 "\r\nContent-Length: " + QByteArray::number(answer.Body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + answer.Body;
                socket->write(out);
                socket->disconnectFromHost();
            });
        }
    });
}

QString THttpTestServer::Base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(FServer->serverPort());
}

QByteArray PngBytes(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return EncodeImage(image);
}
