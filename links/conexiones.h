#pragma once
// The connection manager: the project's twelve connection slots with their
// link objects, started and stopped with the project, retried every three
// seconds while they fail, shown on their cards and in the CONNECTIONS log,
// and the way of the scripts and the requests to the links.

#include "host/host_model.h"
#include "links/connection_dialog.h"
#include "links/fsuipc/fsuipc_link.h"
#include "links/ifly/ifly_link.h"
#include "links/iocp_client.h"
#include "links/iocp_server.h"
#include "links/keystrokes/keystroke_sender.h"

#include <QTimer>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace veltran {

class TCOMPILADORES;

class TCONEXIONES final : public TLinkedConnections,
                          public TIocpClientEvents,
                          public TIocpServerEvents,
                          public TFsuipcEvents,
                          public TIflyEvents {
public:
    static constexpr int retry_interval_ms = 3000;
    // The connect delay of clients made by create_all and by a single connect.
    static constexpr int run_connect_delay_ms = 100;
    static constexpr int single_connect_delay_ms = 1;

    TCONEXIONES(TShell& shell, THardwareTree& tree, TCardList& cards);
    ~TCONEXIONES() override;

    // Where the links' script events go; none until set.
    void set_modules(TCOMPILADORES* modules) { modules_ = modules; }
    // The IOCP server listens on this address (all interfaces by default).
    std::string server_address = "0.0.0.0";

    // ---- run control
    void create_all();
    void connect_all();
    void Stop_all() override;
    void Syncro();
    void cerrar_proyecto() override;

    // ---- per-kind start and stop
    void FSUIPC_Connect();
    void FSUIPC_Disconnect();
    void IOCP_Connect();
    void iocp_connect_one(int n);
    void IOCP_Disconnect();
    void iocp_disconnect_one(int n);
    void ifly_connect();
    void ifly_disconnect();
    void iocpserver_connect();
    void iocpserver_disconnect();

    // ---- menu commands on a connection node's text
    void menu_conectar(std::string_view conn);
    void menu_desconectar(std::string_view conn);
    void borrar_conn(std::string_view conn);

    // ---- the new/edit connection dialog (the editor only; the player's
    // manager does nothing here)
    TShowConnectionDialog show_dialog;
    void new_fsuipc();
    void new_iocp();
    void new_ifly();
    void new_iocp_server();
    void menu_editar(std::string_view conn);
    // The dialog's CREATE or SAVE button; true when the dialog may close.
    bool dialog_button(const TConnectionDialog& dialog);
    bool add_connexion(const TConnectionDialog& dialog);
    bool save_connexion(const TConnectionDialog& dialog);

    // ---- status of the links and the retry
    void conn_onstatus(std::int32_t id, std::int32_t status);
    void retry_tick();
    bool retry_pending() const { return timer1_.isActive(); }

    // ---- the scripts' and requests' way to the links
    void enviar_iocp(std::int32_t id, std::int32_t offset, std::int32_t value);
    void enviar_key(std::int32_t id, std::int32_t offset, std::int32_t value);
    void reg_iocp(std::int32_t id, std::int32_t offset);
    void reg_fsuipc(std::int64_t offset, std::int64_t nbytes);

    TIOCPCLIENT* iocp(int n) const;
    TIOCPSERVER* iocp_server() const { return iocp_server_.get(); }

    // ---- TLinkPort
    void create_links() override { create_all(); }
    void connect_links() override { connect_all(); }
    void stop_links() override { Stop_all(); }
    void synchronise() override { Syncro(); }
    void write_iocp_client(std::int32_t client, std::int32_t offset, std::int32_t value) override {
        enviar_iocp(client, offset, value);
    }
    void write_iocp_server(std::int32_t offset, std::int32_t value) override;
    void register_iocp_offset(std::int32_t client, std::int32_t offset) override {
        reg_iocp(client, offset);
    }
    std::int32_t read_iocp_client(std::int32_t client, std::int32_t offset) override;
    void write_iocp_key(std::int32_t client, std::int32_t key, std::int32_t value) override {
        enviar_key(client, key, value);
    }
    void send_ifly_command(std::int32_t command, std::int32_t value) override;
    void register_ifly_variable(std::int32_t variable) override;
    Variant read_ifly(std::int32_t variable) override;
    void register_fsuipc_offset(std::int64_t offset, std::int64_t size) override {
        reg_fsuipc(offset, size);
    }
    void write_fsuipc(std::int64_t offset, int size, std::int64_t value) override;
    std::int64_t read_fsuipc(std::int64_t offset, int size) override;
    std::string send_keys(std::string_view window, std::string_view keys) override {
        return keystrokes_.sendkey(window, keys);
    }
    // Where the keystroke sender's "SendKeys" messages go (a message box in
    // the editor); the debug page while none is set.
    TSendKeysMessage show_sendkeys_message;
    std::span<const std::string_view> ifly_command_names() const override { return ifly_commands; }
    std::span<const std::string_view> ifly_variable_names() const override {
        return ifly_variables;
    }

    // ---- the links' script events, passed on to the running modules
    void iocp_connected(std::int32_t id) override;
    void iocp_connect_failed(std::int32_t id) override;
    void iocp_connection_closed(std::int32_t id) override;
    void iocp_changed(std::int32_t id, std::int32_t offset, std::int32_t value) override;
    void iocp_change_syncro(std::int32_t id, std::int32_t offset, std::int32_t value) override;
    void iocp_server_changed(std::int32_t offset, std::int32_t value) override;
    void fsuipc_error(std::string_view message) override;
    void fsuipc_connected(std::string_view message) override;
    void fsuipc_disconnected(std::string_view message) override;
    void fsuipc_changed(std::int32_t offset, const Variant& value) override;
    void ifly_changed(std::int32_t variable, const Variant& value) override;
    void ifly_connected() override;
    void ifly_disconnected() override;

private:
    bool holds(int slot, TConnectionKind kind) const { return this->slot(slot).tipo == kind; }
    void show(int slot, int image, std::string_view text);
    void show_text(int slot, std::string_view text);
    std::string status_text(int slot) const;
    TOnStatus status_handler();
    std::unique_ptr<TIOCPCLIENT> new_client(int n, int delay_ms);
    void new_fsuipc_link();
    void open_fsuipc();
    void new_ifly_link();
    // The iFly link while it is connected, or null.
    TIFLY* connected_ifly() const;
    std::vector<std::string> bound_ifly_variables() const;
    void open_ifly();
    void listen_server();
    void discard_links();
    void start_retry();
    bool editing();
    void sendkeys_message(std::string_view text);
    void show_new(TConnectionDialog dialog);

    TCOMPILADORES* modules_ = nullptr;
    QTimer timer1_;
    std::unique_ptr<TFSUIPC> conector_fsuipc_;
    std::array<std::unique_ptr<TIOCPCLIENT>, max_iocp_clients + 1> iocp_; // 1..9
    std::unique_ptr<TIFLY> conector_ifly_;
    std::unique_ptr<TIOCPSERVER> iocp_server_;
    TKeystrokeSender keystrokes_;
};

} // namespace veltran
