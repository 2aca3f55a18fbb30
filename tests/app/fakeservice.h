#pragma once

#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QPointer>
#include <QTcpSocket>
#include <sys/socket.h>
#include <utility>
#include <vector>

// A server of the test's own on 127.0.0.1 that answers every request alike and keeps what it
// was sent.
class TFakeService : public QObject {
public:
    struct TRequest {
        QByteArray Method;
        QByteArray Path;
        QMap<QByteArray, QByteArray> Headers;  // names in lower case
        QByteArray Body;
        // The bytes of the request as they came, with whatever followed them on the connection.
        QByteArray Raw;
    };

    TFakeService()
    {
        FServer.listen(QHostAddress::LocalHost);
        QObject::connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = FServer.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString Address(const QString& APath) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(APath);
    }

    // The answer to every request; no answer at all when Silent.
    int Status = 200;
    QByteArray Reason = "OK";
    QByteArray Body;
    // Header lines sent with the answer, each ended by CR LF.
    QByteArray Headers;
    bool Silent = false;
    // When BodySent is set, only that many bytes of the body go out (Content-Length still
    // announces all of it) and the connection stays open until Close or Reset.
    qsizetype BodySent = -1;
    std::vector<TRequest> Requests;
    // Every byte that reached the service, requests whole or not.
    QByteArray Received;

    // The connections held open after part of the body: closed as usual, or reset.
    void Close()
    {
        for (const QPointer<QTcpSocket>& socket : std::exchange(FHeld, {}))
            if (socket)
                socket->disconnectFromHost();
    }
    void Reset()
    {
        for (const QPointer<QTcpSocket>& socket : std::exchange(FHeld, {})) {
            if (!socket)
                continue;
            // No lingering: the close sends a reset instead of the end of the stream.
            const linger now{1, 0};
            ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
            socket->abort();
        }
    }

private:
    void Read(QTcpSocket* ASocket)
    {
        QByteArray& data = FPending[ASocket];
        const QByteArray piece = ASocket->readAll();
        Received += piece;
        data += piece;
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        TRequest request;
        const QList<QByteArray> lines = data.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.Method = first.value(0);
        request.Path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.Headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const int length = request.Headers.value("content-length").toInt();
        if (data.size() < end + 4 + length)
            return;
        request.Body = data.mid(end + 4, length);
        request.Raw = data;
        FPending.remove(ASocket);
        Requests.push_back(request);
        if (Silent)
            return;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(Status) + ' ' + Reason +
                           "\r\n" + Headers + "Content-Type: application/json\r\nContent-Length: " +
                           QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n" +
                           (BodySent < 0 ? Body : Body.left(BodySent));
        ASocket->write(reply);
        if (BodySent >= 0) {
            ASocket->flush();
            FHeld.push_back(ASocket);
            return;
        }
        ASocket->disconnectFromHost();
    }

    QTcpServer FServer;
    QMap<QTcpSocket*, QByteArray> FPending;
    std::vector<QPointer<QTcpSocket>> FHeld;
};

