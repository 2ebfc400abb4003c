#pragma once

// An https stand-in on 127.0.0.1 and a free port, with a self-signed certificate made for it (an EC
// key and a certificate for the address 127.0.0.1, valid for a day). The test trusts it by
// adding the certificate to this process's default TLS configuration (trustInThisProcess); the
// clients' certificate checks stay as they are. Event-driven on the test's own thread: each whole
// request (head and Content-Length body) is handed to the script, which answers or closes.
// Needs OpenSSL's libcrypto (the certificate) and QtNetwork.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

namespace test_support {

// A certificate and its private key, PEM-encoded.
struct SelfSignedCertificate {
    QByteArray certificate;
    QByteArray key;

    static SelfSignedCertificate forLoopback() {
        SelfSignedCertificate made;
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* x509 = X509_new();
        X509_set_version(x509, 2);
        // Each certificate of the run has a name of its own: the trust store finds an issuer by its
        // name, and would try an earlier stand-in's certificate of the same name.
        static int count = 0;
        ++count;
        const std::string commonName =
            "corvane test stand-in " + std::to_string(::getpid()) + "-" + std::to_string(count);
        ASN1_INTEGER_set(X509_get_serialNumber(x509), count);
        X509_gmtime_adj(X509_getm_notBefore(x509), -60);
        X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600);
        X509_set_pubkey(x509, key);
        X509_NAME* name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
        X509_set_issuer_name(x509, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(x509, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(x509, key, EVP_sha256());
        auto pem = [](auto write) {
            BIO* bio = BIO_new(BIO_s_mem());
            write(bio);
            char* data = nullptr;
            const long size = BIO_get_mem_data(bio, &data);
            QByteArray out(data, static_cast<qsizetype>(size));
            BIO_free(bio);
            return out;
        };
        made.certificate = pem([x509](BIO* bio) { PEM_write_bio_X509(bio, x509); });
        made.key = pem(
            [key](BIO* bio) { PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
        X509_free(x509);
        EVP_PKEY_free(key);
        return made;
    }
};

class TlsStandIn : public QObject {
public:
    // What the script does with a request: write these bytes (and keep the connection), or close.
    struct Reply {
        QByteArray bytes;
        bool close = false;
    };
    // connection: 1 for the first accepted; request: 1 for the first on that connection.
    using Script = std::function<Reply(int connection, int request, const QByteArray& body)>;

    explicit TlsStandIn(Script script)
        : certificate_(SelfSignedCertificate::forLoopback())
        , script_(std::move(script)) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(certificate_.certificate));
        configuration.setPrivateKey(QSslKey(certificate_.key, QSsl::Ec));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
        server_.setSslConfiguration(configuration);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
        server_.listen(QHostAddress::LocalHost, 0);
    }

    int port() const { return server_.serverPort(); }
    int connections() const { return connections_; }
    int requests() const { return requests_; }

    // This process (and only it) trusts the stand-in's certificate from now on.
    void trustInThisProcess() const {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(QSslCertificate(certificate_.certificate));
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

private:
    void accept() {
        while (auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection())) {
            const int connection = ++connections_;
            auto buffer = std::make_shared<QByteArray>();
            auto served = std::make_shared<int>(0);
            socket->setParent(this);
            QObject::connect(
                socket, &QSslSocket::readyRead, this, [this, socket, connection, buffer, served] {
                    buffer->append(socket->readAll());
                    for (;;) {
                        const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
                        if (headEnd < 0) {
                            return;
                        }
                        const QByteArray head = buffer->left(headEnd).toLower();
                        const qsizetype at = head.indexOf("content-length:");
                        const qsizetype length =
                            at < 0
                                ? 0
                                : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                        if (buffer->size() < headEnd + 4 + length) {
                            return;
                        }
                        const QByteArray body = buffer->mid(headEnd + 4, length);
                        buffer->remove(0, headEnd + 4 + length);
                        ++requests_;
                        const Reply reply = script_(connection, ++*served, body);
                        socket->write(reply.bytes);
                        if (reply.close) {
                            socket->disconnectFromHost();
                            return;
                        }
                    }
                });
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    SelfSignedCertificate certificate_;
    Script script_;
    QSslServer server_;
    int connections_ = 0;
    int requests_ = 0;
};

} // namespace test_support
