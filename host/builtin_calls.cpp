// The built-in procedures and their handlers. The engine hands the arguments
// over as the script gave them; each is converted to the integer, byte, text
// or boolean the procedure needs, and one that does not convert fails the
// script call with the value type's conversion error.
#include "host/builtin_procedures.h"

#include "boards/board_manager.h"
#include "boards/board_names.h"
#include "boards/display_swap.h"
#include "engine/script_exception.h"
#include "engine/text/codepage.h"
#include "host/bit_functions.h"
#include "host/debug_procedure.h"
#include "host/digit_functions.h"
#include "host/encoders.h"
#include "host/ini_procedures.h"
#include "host/link_port.h"
#include "host/module_host.h"
#include "host/script_timers.h"

#include <type_traits>

namespace veltran {
namespace {

// RegEncoder and RegEncoderExt: board, in1, in2, min, max, recursive, init,
// (half or type), speed.
TEncoderSetup encoder_setup(const TArguments& a, const std::string& board, TModuleOwner owner) {
    // Argument 7 is skipped here: RegEncoder reads it as a boolean and RegEncoderExt as an
    // integer, and each passes it on separately. Speed, argument 8, is read as a single, and the
    // board arrives already read from argument 0.
    TEncoderSetup s;
    s.sn = board;
    s.in1 = a.integer(1);
    s.in2 = a.integer(2);
    s.min = a.integer(3);
    s.max = a.integer(4);
    s.recursive = a.integer(5);
    s.init = a.integer(6);
    s.speed = a.single(8);
    s.owner = owner;
    return s;
}

// A board operation, with an empty result unless it gives one; a board name
// whose expansion address is no number fails the script call.
template <typename Operation> Variant board_call(const TBuiltinCaller& c, Operation operation) try {
    // The lambda's return type picks the branch at compile time: a void operation yields an empty
    // Variant, and any other returns its result as is.
    if constexpr (std::is_void_v<std::invoke_result_t<Operation, TUSBGEST&>>) {
        operation(c.services.boards);
        return Variant();
    } else {
        return operation(c.services.boards);
    }
} catch (const TBoardNameError& e) {
    // A bad board name reaches the script as an EConvertError carrying the same message.
    throw TfsException("EConvertError", e.what());
}

Variant write_displays(const TBuiltinCaller& c, const TArguments& a) {
    // Texts 2 and 3 are taken as 8-bit text; arguments 1, 4 and 5 as bytes.
    return board_call(c, [&](TUSBGEST& boards) {
        boards.envio_displays(c.code, a.name(0), a.byte(1), a.ansi(2), a.ansi(3), a.byte(4),
                              a.byte(5));
    });
}

Variant write_displays_swap(const TBuiltinCaller& c, const TArguments& a) {
    return board_call(c, [&](TUSBGEST& boards) {
        // The first text is replaced by swap_display_text of texts 2 and 3 and byte 4, while text
        // 3 and byte 4 are still sent as given.
        boards.envio_displays(c.code, a.name(0), a.byte(1),
                              swap_display_text(a.ansi(2), a.ansi(3), a.byte(4)), a.ansi(3),
                              a.byte(4), a.byte(5));
    });
}

Variant set_display_intensity(const TBuiltinCaller& c, const TArguments& a) {
    return board_call(c, [&](TUSBGEST& boards) {
        boards.envio_intensidad_displays(c.code, a.name(0), a.byte(1), a.byte(2));
    });
}

Variant write_out(const TBuiltinCaller& c, const TArguments& a) {
    return board_call(
        c, [&](TUSBGEST& boards) { boards.envio_salida(c.code, a.name(0), a.byte(1), a.byte(2)); });
}

// Sync takes no arguments and no board name, so it runs outside board_call and no name error can
// arise here.
Variant sync(const TBuiltinCaller& c, const TArguments&) {
    c.services.boards.Syncro();
    return Variant();
}

Variant enable_adc_channel(const TBuiltinCaller& c, const TArguments& a) {
    // Positions follow the declaration, not its parameter names: iiii is argument 2 and iii is
    // argument 3, read as an integer.
    return board_call(c, [&](TUSBGEST& boards) {
        boards.envio_ene_ejes_joy(c.code, a.name(0), a.byte(1), a.byte(2), a.integer(3));
    });
}

Variant read_adc(const TBuiltinCaller& c, const TArguments& a) {
    // The ADC value is wrapped in a Variant, so board_call returns it rather than an empty value.
    return board_call(
        c, [&](TUSBGEST& boards) { return Variant(boards.devolver_adc(a.name(0), a.integer(1))); });
}

Variant enable_servo(const TBuiltinCaller& c, const TArguments& a) {
    return board_call(c, [&](TUSBGEST& boards) {
        boards.envio_ene_servo(c.code, a.name(0), a.byte(1), a.byte(2), a.byte(3));
    });
}

Variant write_servo(const TBuiltinCaller& c, const TArguments& a) {
    return board_call(
        c, [&](TUSBGEST& boards) { boards.envio_servo(c.code, a.name(0), a.byte(1), a.byte(2)); });
}

Variant create_timer(const TBuiltinCaller& c, const TArguments& a) {
    // Both cardinals are read as 64-bit integers, which are wide enough for any cardinal; the
    // calling module's owner is passed along with the timer.
    c.services.timers.create_timer(a.int64(0), a.int64(1), c.owner);
    return Variant();
}

Variant set_timer(const TBuiltinCaller& c, const TArguments& a) {
    c.services.timers.set_timer(a.int64(0), a.boolean(1));
    return Variant();
}

// An empty value for a timer that was never created.
Variant get_timer(const TBuiltinCaller& c, const TArguments& a) {
    // An unknown timer gives nullopt and thus the empty Variant; otherwise the stored boolean is
    // returned.
    if (const std::optional<bool> on = c.services.timers.get_timer(a.int64(0))) return Variant(*on);
    return Variant();
}

Variant reg_encoder(const TBuiltinCaller& c, const TArguments& a) {
    const std::string board = a.name(0);
    // The board name is read into a local before encoder_setup copies it into the setup; argument
    // 7 goes to reg_encoder as a boolean.
    return Variant(c.services.encoders.reg_encoder(encoder_setup(a, board, c.owner), a.boolean(7)));
}

Variant reg_encoder_ext(const TBuiltinCaller& c, const TArguments& a) {
    const std::string board = a.name(0);
    // Here argument 7 is read as an integer; the rest of the setup matches RegEncoder.
    return Variant(
        c.services.encoders.reg_encoder_ext(encoder_setup(a, board, c.owner), a.integer(7)));
}

Variant get_encoder(const TBuiltinCaller& c, const TArguments& a) {
    return Variant(c.services.encoders.get_encoder(a.integer(0)));
}

Variant set_enc_value(const TBuiltinCaller& c, const TArguments& a) {
    // The value is declared variant but read as an integer, so one that does not convert fails the
    // call.
    c.services.encoders.set_enc_value(a.integer(0), a.integer(1));
    return Variant();
}

Variant write_iocp(const TBuiltinCaller& c, const TArguments& a) {
    c.services.links.write_iocp_client(a.integer(0), a.integer(1), a.integer(2));
    return Variant();
}

Variant reg_iocp_offset(const TBuiltinCaller& c, const TArguments& a) {
    c.services.links.register_iocp_offset(a.integer(0), a.integer(1));
    return Variant();
}

Variant read_iocp(const TBuiltinCaller& c, const TArguments& a) {
    // The declaration gives the first argument as byte; it is read as an integer like the second.
    return Variant(c.services.links.read_iocp_client(a.integer(0), a.integer(1)));
}

Variant write_iocp_key(const TBuiltinCaller& c, const TArguments& a) {
    c.services.links.write_iocp_key(a.integer(0), a.integer(1), a.integer(2));
    return Variant();
}

Variant write_iocp_server(const TBuiltinCaller& c, const TArguments& a) {
    c.services.links.write_iocp_server(a.integer(0), a.integer(1));
    return Variant();
}

Variant init_offset_fsuipc(const TBuiltinCaller& c, const TArguments& a) {
    c.services.links.register_fsuipc_offset(a.integer(0), a.integer(1));
    return Variant();
}

// The value is written with as many bytes as asked, at most its own eight.
Variant write_fsuipc(const TBuiltinCaller& c, const TArguments& a) {
    // Example: size 3 writes three bytes of the value; 0, 9 or a negative size writes nothing, and
    // the call still returns an empty value.
    const std::int64_t size = a.int64(1);
    if (size >= 1 && size <= 8)
        c.services.links.write_fsuipc(a.int64(0), static_cast<int>(size), a.int64(2));
    return Variant();
}

// A signed integer of the size asked; a size the link cannot read gives 0.
Variant read_fsuipc(const TBuiltinCaller& c, const TArguments& a) {
    const std::int64_t offset = a.int64(0);
    TLinkPort& links = c.services.links;
    // Each known size picks the variant type of that width: 1 byte varShortInt, 2 varSmallint, 4
    // varInteger, 8 varInt64. Size 3 is not read at all and gives a 32-bit 0.
    switch (a.int64(1)) {
    case 1: return Variant::of_integer(varShortInt, links.read_fsuipc(offset, 1));
    case 2: return Variant::of_integer(varSmallint, links.read_fsuipc(offset, 2));
    case 4: return Variant::of_integer(varInteger, links.read_fsuipc(offset, 4));
    case 8: return Variant::of_integer(varInt64, links.read_fsuipc(offset, 8));
    default: return Variant(std::int32_t{0});
    }
}

Variant write_ifly(const TBuiltinCaller& c, const TArguments& a) {
    c.services.links.send_ifly_command(a.integer(0), a.integer(1));
    return Variant();
}

Variant reg_ifly_offset(const TBuiltinCaller& c, const TArguments& a) {
    c.services.links.register_ifly_variable(a.integer(0));
    return Variant();
}

Variant read_ifly(const TBuiltinCaller& c, const TArguments& a) {
    // The link's Variant is handed back unchanged, so its type is whatever read_ifly chose.
    return c.services.links.read_ifly(a.integer(0));
}

Variant sendkey(const TBuiltinCaller& c, const TArguments& a) {
    // Both names pass to send_keys, and the text it returns is decoded from UTF-8 for the script.
    return Variant::from_utf8(c.services.links.send_keys(a.name(0), a.name(1)));
}

Variant debug(const TBuiltinCaller& c, const TArguments& a) {
    // The message is taken as 8-bit text and passed with this module's code to the host shell.
    script_debug(c.services.shell, c.code, a.ansi(0));
    return Variant();
}

Variant test_bit_call(const TBuiltinCaller&, const TArguments& a) {
    // Bit arithmetic only: neither the caller nor its services are used, here or in SetBit and
    // ChangeBit.
    return Variant(test_bit(a.integer(0), a.integer(1), a.integer(2)));
}

Variant set_bit_call(const TBuiltinCaller&, const TArguments& a) {
    return Variant(set_bit(a.integer(0), a.integer(1), a.integer(2), a.integer(3)));
}

Variant change_bit_call(const TBuiltinCaller&, const TArguments& a) {
    return Variant(change_bit(a.integer(0), a.integer(1), a.integer(2)));
}

// Declared for the scripts that call it, it does nothing: the call gives an
// empty value.
Variant set_board(const TBuiltinCaller&, const TArguments&) {
    return Variant();
}

Variant swap_dig_call(const TBuiltinCaller&, const TArguments& a) {
    // Texts go in and out as 8-bit text; the integer is argument 1.
    return Variant::from_ansi(swap_dig(a.ansi(0), a.integer(1), a.ansi(2)));
}

Variant read_ini_file_call(const TBuiltinCaller& c, const TArguments& a) {
    // The INI helpers get the shell, this module's code and its filename.
    const TIniCaller ini{c.services.shell, c.code, c.filename};
    // A missing value gives a 32-bit 0 rather than an empty text, so the script sees a number
    // there.
    if (const auto value = read_ini_file(ini, a.ansi(0), a.ansi(1), a.ansi(2)))
        return Variant::from_ansi(*value);
    return Variant(std::int32_t{0});
}

Variant write_ini_file_call(const TBuiltinCaller& c, const TArguments& a) {
    const TIniCaller ini{c.services.shell, c.code, c.filename};
    write_ini_file(ini, a.ansi(0), a.ansi(1), a.ansi(2), a.ansi(3));
    return Variant();
}

Variant bcd_to_int_call(const TBuiltinCaller&, const TArguments& a) {
    // The result is typed varWord, matching the declared Word result.
    return Variant::of_integer(varWord, bcd_to_int(a.integer(0)));
}

Variant int_to_bcd_call(const TBuiltinCaller&, const TArguments& a) {
    return Variant(int_to_bcd(a.integer(0)));
}

} // namespace

// Each entry pairs a declaration text, handed to the engine as written, with the handler it runs;
// TArguments positions follow the declared parameter order. More than 38 entries would not
// compile, and fewer would leave value-initialized entries at the end.
const std::array<TBuiltinProcedure, 38> builtin_procedures{{
    {"procedure debug(s: String)", debug},
    {"procedure WriteIocp(i,ii,iii:integer)", write_iocp},
    {"procedure RegIOCPOffset(i,ii:integer)", reg_iocp_offset},
    {"function  ReadIocp(i:byte;ii:integer):integer", read_iocp},
    {"procedure WriteIocpKey(i,ii,iii:integer)", write_iocp_key},
    {"procedure InitOffsetFSUIPC(i,ii:integer)", init_offset_fsuipc},
    {"procedure WriteFSUIPC(i,ii:cardinal;iii:variant)", write_fsuipc},
    {"function  ReadFSUIPC(i,ii:cardinal):variant", read_fsuipc},
    {"procedure CreateTimer(i,ii:cardinal)", create_timer},
    {"procedure SetTimer(i:cardinal;ii:boolean)", set_timer},
    {"procedure GetTimer(i:cardinal):boolean", get_timer},
    {"function  RegEncoder(i:string;ii,iii,iv,v,vi,vii:integer;viii:boolean;ix:single):integer",
     reg_encoder},
    {"function  RegEncoderExt(i:string;ii,iii,iv,v,vi,vii,viii:integer;ix:single):integer",
     reg_encoder_ext},
    {"function  GetEncoder(i:integer):integer", get_encoder},
    {"procedure SetEncValue(i:integer;ii:variant)", set_enc_value},
    {"procedure WriteDisplays(i:string;ii:byte;iii,iv:string;v,vi:byte)", write_displays},
    {"procedure WriteDisplaysSwap(i:string;ii:byte;iii,iv:string;v,vi:byte)", write_displays_swap},
    {"procedure SetDisplayIntensity(i:string;ii,iii:byte)", set_display_intensity},
    {"procedure WriteOut(i:string;ii,iii:byte)", write_out},
    {"function  TestBit(i,ii,iii:integer):integer)", test_bit_call},
    {"function  SetBit(i,ii,iii,iv:integer):integer)", set_bit_call},
    {"function  ChangeBit(i,ii,iii:integer):integer)", change_bit_call},
    {"function  SetBoard(i,ii:string):TReqHardware)", set_board},
    {"procedure Sync", sync},
    {"procedure WriteIFLY(i,ii:integer)", write_ifly},
    {"procedure RegIFLYOffset(i:integer)", reg_ifly_offset},
    {"function  ReadIFLY(i:integer):variant", read_ifly},
    {"procedure EnableADCChannel(i:string;ii,iiii:byte;iii:integer)", enable_adc_channel},
    {"procedure WriteIocpServer(i,ii:integer)", write_iocp_server},
    {"function SwapDig(i:string;ii:integer;iii:string):string)", swap_dig_call},
    {"function ReadIniFile(i,ii,iii:string):variant)", read_ini_file_call},
    {"procedure WriteIniFile(i,ii,iii,iv:string)", write_ini_file_call},
    {"function sendkey(i,ii:string):string)", sendkey},
    {"function ReadAdc(i:string;ii:integer):integer)", read_adc},
    {"procedure EnableServo(i:string;ii,iii,iv:byte)", enable_servo},
    {"procedure WriteServo(i:string;ii,iii:byte)", write_servo},
    {"function BCDToInt(i:Integer):Word", bcd_to_int_call},
    {"function IntToBCD(i:Integer):Integer", int_to_bcd_call},
}};

} // namespace veltran
