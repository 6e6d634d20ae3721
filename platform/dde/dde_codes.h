// The management library's numbers: transaction types and their classes, the filter flags an instance
// passes at initialisation, name-service commands, acknowledgement flags and the DMLERR_ error codes. They
// are the platform's own values, so programs pass them as they always did.
#pragma once

#include <cstdint>

namespace orvix {

// Transaction classes: what the callback's answer means.
inline constexpr uint32_t XCLASS_MASK = 0xFC00;
inline constexpr uint32_t XCLASS_BOOL = 0x1000;
inline constexpr uint32_t XCLASS_DATA = 0x2000;
inline constexpr uint32_t XCLASS_FLAGS = 0x4000;
inline constexpr uint32_t XCLASS_NOTIFICATION = 0x8000;
inline constexpr uint32_t XTYPF_NOBLOCK = 0x0002;

inline constexpr uint32_t XTYP_ERROR = 0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
inline constexpr uint32_t XTYP_ADVDATA = 0x0010 | XCLASS_FLAGS;
inline constexpr uint32_t XTYP_ADVREQ = 0x0020 | XCLASS_DATA | XTYPF_NOBLOCK;
inline constexpr uint32_t XTYP_ADVSTART = 0x0030 | XCLASS_BOOL;
inline constexpr uint32_t XTYP_ADVSTOP = 0x0040 | XCLASS_NOTIFICATION;
inline constexpr uint32_t XTYP_EXECUTE = 0x0050 | XCLASS_FLAGS;
inline constexpr uint32_t XTYP_CONNECT = 0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK;
inline constexpr uint32_t XTYP_CONNECT_CONFIRM = 0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
inline constexpr uint32_t XTYP_XACT_COMPLETE = 0x0080 | XCLASS_NOTIFICATION;
inline constexpr uint32_t XTYP_POKE = 0x0090 | XCLASS_FLAGS;
inline constexpr uint32_t XTYP_REGISTER = 0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
inline constexpr uint32_t XTYP_REQUEST = 0x00B0 | XCLASS_DATA;
inline constexpr uint32_t XTYP_DISCONNECT = 0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
inline constexpr uint32_t XTYP_UNREGISTER = 0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
inline constexpr uint32_t XTYP_WILDCONNECT = 0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK;

// Initialisation flags: callback filters (CBF_) and application commands (APPCMD_).
inline constexpr uint32_t APPCLASS_STANDARD = 0x00000000;
inline constexpr uint32_t APPCMD_CLIENTONLY = 0x00000010;
inline constexpr uint32_t APPCMD_FILTERINITS = 0x00000020;
inline constexpr uint32_t CBF_FAIL_SELFCONNECTIONS = 0x00001000;
inline constexpr uint32_t CBF_FAIL_CONNECTIONS = 0x00002000;
inline constexpr uint32_t CBF_FAIL_ADVISES = 0x00004000;
inline constexpr uint32_t CBF_FAIL_EXECUTES = 0x00008000;
inline constexpr uint32_t CBF_FAIL_POKES = 0x00010000;
inline constexpr uint32_t CBF_FAIL_REQUESTS = 0x00020000;
inline constexpr uint32_t CBF_FAIL_ALLSVRXACTIONS = 0x0003F000;
inline constexpr uint32_t CBF_SKIP_CONNECT_CONFIRMS = 0x00040000;
inline constexpr uint32_t CBF_SKIP_REGISTRATIONS = 0x00080000;
inline constexpr uint32_t CBF_SKIP_UNREGISTRATIONS = 0x00100000;
inline constexpr uint32_t CBF_SKIP_DISCONNECTS = 0x00200000;
inline constexpr uint32_t CBF_SKIP_ALLNOTIFICATIONS = 0x003C0000;

// name_service commands.
inline constexpr uint32_t DNS_REGISTER = 0x0001;
inline constexpr uint32_t DNS_UNREGISTER = 0x0002;
inline constexpr uint32_t DNS_FILTERON = 0x0004;
inline constexpr uint32_t DNS_FILTEROFF = 0x0008;

// The answer flags of a poke, execute or advise.
inline constexpr uint32_t DDE_FACK = 0x8000;
inline constexpr uint32_t DDE_FBUSY = 0x4000;
inline constexpr uint32_t DDE_FNOTPROCESSED = 0x0000;

// create_data_handle: the creator keeps the handle after passing it on.
inline constexpr uint32_t HDATA_APPOWNED = 0x0001;
// client_transaction's timeout for an asynchronous transaction (not carried out here).
inline constexpr uint32_t TIMEOUT_ASYNC = 0xFFFFFFFF;

inline constexpr int CP_WINANSI = 1004;
inline constexpr uint32_t CF_TEXT = 1;

inline constexpr uint32_t DMLERR_NO_ERROR = 0;
inline constexpr uint32_t DMLERR_ADVACKTIMEOUT = 0x4000;
inline constexpr uint32_t DMLERR_BUSY = 0x4001;
inline constexpr uint32_t DMLERR_DATAACKTIMEOUT = 0x4002;
inline constexpr uint32_t DMLERR_DLL_NOT_INITIALIZED = 0x4003;
inline constexpr uint32_t DMLERR_DLL_USAGE = 0x4004;
inline constexpr uint32_t DMLERR_EXECACKTIMEOUT = 0x4005;
inline constexpr uint32_t DMLERR_INVALIDPARAMETER = 0x4006;
inline constexpr uint32_t DMLERR_LOW_MEMORY = 0x4007;
inline constexpr uint32_t DMLERR_MEMORY_ERROR = 0x4008;
inline constexpr uint32_t DMLERR_NOTPROCESSED = 0x4009;
inline constexpr uint32_t DMLERR_NO_CONV_ESTABLISHED = 0x400A;
inline constexpr uint32_t DMLERR_POKEACKTIMEOUT = 0x400B;
inline constexpr uint32_t DMLERR_POSTMSG_FAILED = 0x400C;
inline constexpr uint32_t DMLERR_REENTRANCY = 0x400D;
inline constexpr uint32_t DMLERR_SERVER_DIED = 0x400E;
inline constexpr uint32_t DMLERR_SYS_ERROR = 0x400F;
inline constexpr uint32_t DMLERR_UNADVACKTIMEOUT = 0x4010;
inline constexpr uint32_t DMLERR_UNFOUND_QUEUE_ID = 0x4011;

}  // namespace orvix
