/*
 * Keeps the board list in step with the HID controller and turns each raw report into an update of
 * a board record and the hardware tree. The controller calls back into this class to enumerate
 * devices, deliver data and errors, and signal device changes. A device change drops every record,
 * enumerates again, lists the boards in the tree and only then tells the windows. lista_tarjetas_
 * holds one record per distinct serial, while devices_ pairs every checked-out device with the
 * record its reports go to, which is how an incoming report finds its record.
 */
#include "boards/board_manager.h"

#include "boards/board_kinds.h"
#include "boards/board_names.h"
#include "boards/report_layout.h"
#include "engine/text/text.h"
#include "shell/log_channel.h"
#include "shell/log_lines.h"
#include "shell/shell_state.h"
#include "shell/tree_model.h"

#include <algorithm>
#include <cstring>

namespace veltran {
namespace {

constexpr int device_thread_sleep_ms = 100;

} // namespace

TUSBGEST::TUSBGEST(TShell& shell, std::unique_ptr<THidController> controller)
    : shell_(shell), controller_(std::move(controller)) {
    controller_->set_device_thread_sleep_time(device_thread_sleep_ms);
    controller_->set_data_handler(
        [this](THidDevice& device, std::uint8_t, std::span<const std::uint8_t> data) {
            // The report ID byte the controller passes is ignored; only the data bytes after it
            // are decoded.
            recibir_datos(device, data);
        });
    controller_->set_error_handler(
        [this](THidDevice& device, int error) { error_datos(device, error); });
    controller_->set_enumeration_handler(
        [this](const THidDeviceInfo& info, int index) { return enumerar_tarjeta(info, index); });
    controller_->set_device_change_handler([this] { DeviceChange(); });
}

TUSBGEST::~TUSBGEST() {
    discard_list();
    // Reset here, after the list is dropped, so the controller and its handlers, which capture
    // this, go before the remaining members do.
    controller_.reset();
}

// ---- devices and the list

void TUSBGEST::discard_list() {
    for (const TDeviceRecord& d : devices_) {
        // Cleared first, so that anyone still holding the record, such as a bootloader flow, sees
        // it has left the list even though the shared pointer keeps it alive.
        d.board->listed = false;
        controller_->check_in(d.device);
    }
    // Both lists are emptied together, so no device entry can point at a record that is no longer
    // listed.
    devices_.clear();
    lista_tarjetas_.clear();
}

void TUSBGEST::DeviceChange() {
    // Order matters: old devices are checked in before enumerate refills the lists, listing needs
    // the new list, and the windows hear of the change only once the tree shows it.
    discard_list();
    controller_->enumerate();
    listar_tarjetas();
    if (windows_) windows_->device_changed();
}

bool TUSBGEST::enumerar_tarjeta(const THidDeviceInfo& info, int index) {
    const std::optional<TKindFlags> flags = kind_flags(info.vendor_id, info.product_id);
    // Devices with other HID ids and devices the controller cannot hand out are skipped; every
    // path returns true, also for these.
    if (!flags) return true;
    std::shared_ptr<THidDevice> device = controller_->check_out(index);
    if (!device) return true;
    const int first = get_id_sn(device->serial());
    // A serial already listed (any case) only adds a device entry pointing at the existing record,
    // so both devices report into one record and the list keeps one entry per serial.
    if (first >= 0) {
        devices_.push_back({device, lista_tarjetas_[static_cast<std::size_t>(first)]});
        return true;
    }
    auto board = make_board_record(device, device->serial(), *flags);
    board->listed = true;
    lista_tarjetas_.push_back(board);
    devices_.push_back({std::move(device), std::move(board)});
    return true;
}

std::shared_ptr<ThidComponent> TUSBGEST::record_of(const THidDevice& device) const {
    // Linear search by device address; a device that was never checked out gives nullptr.
    for (const TDeviceRecord& d : devices_)
        if (d.device.get() == &device) return d.board;
    return nullptr;
}

void TUSBGEST::recibir_datos(THidDevice& device, std::span<const std::uint8_t> data) {
    std::shared_ptr<ThidComponent> board = record_of(device);
    // A report from a device with no record is logged on the boards error channel and dropped.
    if (!board) {
        shell_.add_log(log_error_boards, unknown_board_line(device.serial()));
        return;
    }
    take_report(std::move(board), data);
}

void TUSBGEST::decode_report(std::size_t index, std::span<const std::uint8_t> data) {
    // An index outside the list is ignored.
    if (index < lista_tarjetas_.size()) take_report(lista_tarjetas_[index], data);
}

// The record is held for the whole decoding: a script event may let a device
// change replace the list before the decoding is done.
void TUSBGEST::take_report(std::shared_ptr<ThidComponent> board,
                           std::span<const std::uint8_t> data) {
    // A report shorter than 64 data bytes is logged as a debug line and dropped; a longer one is
    // cut to its first 64 bytes.
    if (data.size() < report_data_size) {
        shell_.add_debug("DataError=" + board->sn + " short report of " +
                         std::to_string(data.size()) + " bytes");
        return;
    }
    std::memcpy(board->lectura64.data(), data.data(), report_data_size);
    // Bootloader records never reach the decoder: their report goes only to the windows, and
    // nowhere when no windows are set.
    if (board->es_boot) {
        if (windows_) windows_->bootloader_report(*board);
        return;
    }
    procesar_lectura(*board);
}

void TUSBGEST::error_datos(THidDevice& device, int error) {
    shell_.add_debug("DataError=" + device.serial() + " error=" + std::to_string(error));
}

void TUSBGEST::SendBuffer(const std::shared_ptr<THidDevice>& device, const TReportBuffer& buff) {
    if (!device) return;
    const TReportBuffer copy = buff;
    // At most the device's output report length is written, so the 65-byte buffer is cut for a
    // device with a shorter output report.
    device->write(copy.data(), std::min(device->output_report_length(), copy.size()));
}

// ---- identity and listing

ThidComponent* TUSBGEST::find_board(std::string_view key) const {
    // Whole-serial match ignoring case; the first match wins.
    for (const auto& board : lista_tarjetas_)
        if (same_text_ignoring_case(board->sn, key)) return board.get();
    return nullptr;
}

int TUSBGEST::get_id_sn(std::string_view sn) const {
    for (std::size_t i = 0; i < lista_tarjetas_.size(); ++i)
        if (same_text_ignoring_case(lista_tarjetas_[i]->sn, sn)) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<ThidComponent> TUSBGEST::board_record(std::string_view serial) const {
    const int index = get_id_sn(serial);
    return index < 0 ? nullptr : lista_tarjetas_[static_cast<std::size_t>(index)];
}

std::string TUSBGEST::GetVersion(std::string_view sn) {
    const int index = get_id_sn(sn);
    if (index >= 0) return lista_tarjetas_[static_cast<std::size_t>(index)]->version;
    // An unknown serial is logged and gives an empty version.
    shell_.add_log(log_error_boards, unknown_board_line(sn));
    return {};
}

// The "Hardware" node, as long as it is still in the tree.
TTreeNode* TUSBGEST::hardware_node() const {
    // The cached node is returned only while it is still a direct child of the tree root, so a
    // node already removed from the tree is never touched.
    if (!t_hardware || !nodo_hardware_) return nullptr;
    for (const auto& node : t_hardware->root().children())
        if (node.get() == nodo_hardware_) return nodo_hardware_;
    return nullptr;
}

void TUSBGEST::listar_tarjetas() {
    if (!t_hardware) return;
    nodo_hardware_ = hardware_node();
    if (nodo_hardware_) nodo_hardware_->delete_children();
    for (std::size_t i = 0; i < lista_tarjetas_.size(); ++i) {
        ThidComponent& board = *lista_tarjetas_[i];
        // Created inside the loop, so an empty board list adds no Hardware node.
        if (!nodo_hardware_) nodo_hardware_ = t_hardware->add("Hardware", tree_image::hardware);
        const std::string serial = board.Hiddev->serial();
        const TSerialKind* kind = serial_kind(serial);
        // A serial with an unknown prefix gets neither a node nor a configuration request.
        if (!kind) continue;
        if (kind->product == product_id::main) pedir_configuracion(static_cast<int>(i));
        // Inserting each node at position 0 shows the boards in reverse enumeration order.
        board.padre = nodo_hardware_->insert_child(0, serial, kind->image);
    }
    if (nodo_hardware_) nodo_hardware_->expanded = true;
    if (on_listed) on_listed();
}

void TUSBGEST::pedir_configuracion(int index) {
    // An index outside the list is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= lista_tarjetas_.size()) return;
    ThidComponent& board = *lista_tarjetas_[static_cast<std::size_t>(index)];
    // Written into the record's shared command buffer, overwriting whatever the last command left
    // in these two bytes.
    board.escritura64[command_byte] = command::configuration;
    board.escritura64[command_argument_byte] = 0;
    SendBuffer(board.Hiddev, board.escritura64);
}

void TUSBGEST::listar_expansiones(ThidComponent& board) {
    // An unlisted board or one without a tree node keeps its nodes, but leido_conf is cleared all
    // the same.
    if (board.listed && board.padre) {
        board.padre->delete_children();
        // Only addresses 0..63 get nodes; slot 64, the board itself, does not. board.nodo ends as
        // the last expansion node added.
        for (int a = 0; a < expansion_count; ++a) {
            if (board.talux_exp[static_cast<std::size_t>(a)].activo != 1) continue;
            const TExpansionKind kind = expansion_kind(a);
            board.nodo = board.padre->add_child(
                std::string(slot_name(board, a)) + std::string(kind.suffix), kind.image);
        }
        board.padre->expanded = true;
    }
    board.leido_conf = false;
}

std::vector<std::string> TUSBGEST::request_boards() const {
    std::vector<std::string> names;
    for (const auto& board : lista_tarjetas_) {
        // Records without a device are left out, together with their expansions.
        if (!board->Hiddev) continue;
        names.push_back(board->sn);
        for (int a = 0; a <= expansion_count; ++a)
            if (board->talux_exp[static_cast<std::size_t>(a)].activo == 1)
                names.push_back(expansion_name(board->sn, a) +
                                std::string(expansion_kind(a).suffix));
    }
    return names;
}

void TUSBGEST::Syncro() {
    // Iterates over a copy because comparar_entradas may raise script events that replace the
    // list; the copy keeps each record alive until the loop ends.
    const std::vector<std::shared_ptr<ThidComponent>> boards = lista_tarjetas_;
    const auto announce = [this](const ThidComponent& board, int address) {
        const std::string inputs = board.talux_exp[static_cast<std::size_t>(address)].entradas;
        // The stored inputs are compared against an empty old string, and the slot address goes in
        // as the kind argument.
        comparar_entradas("", inputs, address, board);
    };
    for (const auto& board : boards) {
        // Joystick and servo/ADC boards are skipped; for the others only the board's own slot and
        // the active addresses 0..4 and 10..14 are announced.
        if (board->esjoy || board->es_adcser) continue;
        announce(*board, own_slot);
        for (int a : {0, 1, 2, 3, 4, 10, 11, 12, 13, 14})
            if (board->talux_exp[static_cast<std::size_t>(a)].activo == 1) announce(*board, a);
    }
}

} // namespace veltran
