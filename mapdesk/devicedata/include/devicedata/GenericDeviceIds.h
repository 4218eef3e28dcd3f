// Ids and texts of the generic device page: the sheet that adds a device the
// workspace has no data for, or modifies a generic device it holds, with its
// interface and port lists and its SNMP query.
#pragma once

namespace devicedata::generic {

// The page's template and its controls.
inline constexpr unsigned kPageTemplateId = 248;
inline constexpr unsigned IDC_GD_DEVICE_NAME = 270;
inline constexpr unsigned IDC_GD_MANAGE_IP = 255;
inline constexpr unsigned IDC_GD_DRIVER = 7048;
inline constexpr unsigned IDC_GD_NETWORK_SERVER = 2626;
inline constexpr unsigned IDC_GD_V1 = 6829;
inline constexpr unsigned IDC_GD_V2C = 6830;
inline constexpr unsigned IDC_GD_V3 = 1130;
inline constexpr unsigned IDC_GD_SNMP_PORT = 1437;
inline constexpr unsigned IDC_GD_CREDENTIAL = 2627;
inline constexpr unsigned IDC_GD_CREDENTIAL_LABEL = 6840;
inline constexpr unsigned IDC_GD_SNMP_GET = 1320;
inline constexpr unsigned IDC_GD_ADD_INTERFACE = 273;
inline constexpr unsigned IDC_GD_DELETE_INTERFACES = 274;
inline constexpr unsigned IDC_GD_MODIFY_INTERFACE = 275;
inline constexpr unsigned IDC_GD_ADD_PORTS = 276;
inline constexpr unsigned IDC_GD_DELETE_PORTS = 277;
inline constexpr unsigned IDC_GD_MODIFY_PORT = 278;
inline constexpr unsigned IDC_GD_PREVIEW = 279;
inline constexpr unsigned IDC_GD_INTERFACE_LIST = 192;
inline constexpr unsigned IDC_GD_PORT_LIST = 193;
// The sheet's Apply button (the main frame's sheet keeps it).
inline constexpr unsigned IDC_GD_APPLY = 0x3021;

// The SNMP query's answer, posted to the page by its worker (lParam: the
// heap result, freed by the page).
inline constexpr unsigned WM_GD_SNMP_DONE = 0x0400 + 0x2D1;

// "Modify Device..." of a generic device's menu.
inline constexpr unsigned kCmdModifyDevice = 32776;

// The unclassified device, the default type of the page.
inline constexpr int kUnclassifiedType = 1021;
// Item data of "New Network Server...".
inline constexpr unsigned long kNewServerData = 4000000000UL;
// Editing device data needs this protected level.
inline constexpr int kLevelAddDevice = 5;

inline constexpr const char* kPageCaption = "Unclassified Device";
inline constexpr const char* kAddUnclassifiedCaption = "Add Unclassified Device";
inline constexpr const char* kAddCaptionPrefix = "Add ";
inline constexpr const char* kModifyCaptionFormat = "Modify %s";

inline constexpr const char* kVersionLabel = "Version:";
inline constexpr const char* kCredentialLabel = "SNMP Credential:";
inline constexpr const char* kRoLabel = "SNMP RO:";
inline constexpr const char* kNewSnmpString = "New SNMP String...";
inline constexpr const char* kNewSnmpV3 = "New SNMPv3 Credential...";
inline constexpr const char* kNone = "None";
inline constexpr const char* kNewNetworkServer = "New Network Server...";
inline constexpr const char* kUnclassifiedSwitch = "Unclassified Switch";
inline constexpr const char* kDefaultPort = "161";

// Interface and port list columns.
inline constexpr const char* kColInterfaceName = "Interface Name";
inline constexpr const char* kColIpAddress = "IP address";
inline constexpr const char* kColMask = "Mask";
inline constexpr const char* kColBandwidth = "Bandwidth";
inline constexpr const char* kColName = "Name";
inline constexpr const char* kColSpeed = "Speed";
inline constexpr const char* kColDuplex = "Duplex";
inline constexpr const char* kColMode = "Mode";
inline constexpr const char* kColVlan = "Vlan";

// Messages of the commit.
inline constexpr const char* kCaptionError = "Error";
inline constexpr const char* kCaptionException = "Exception";
inline constexpr const char* kCaptionQuorvane = "Quorvane";
inline constexpr const char* kEnterDeviceName = "Please enter a device name.";
inline constexpr const char* kNameHasSpace = "The device name cannot include the space character.";
inline constexpr const char* kBadHostName =
    "The device name may hold only letters, digits and the characters \"-_.:/()\", at most 255 of them.";
inline constexpr const char* kBadSnmpPort = "Please enter the SNMP port between 1 and 65535.";
inline constexpr const char* kEnterSnmpInfo = "Please enter the SNMP Information.";
inline constexpr const char* kEnterSnmpRo = "Please enter the SNMP RO string.";
inline constexpr const char* kCommunityHasSpace =
    "The SNMP community string cannot include the space character.";
inline constexpr const char* kBadManageIp = "Please enter a valid Management IP address.";
inline constexpr const char* kAddL3Interface = "Please add L3 interface information.";
inline constexpr const char* kHostExists =
    "The hostname is already in the workspace, please enter another one.";
inline constexpr const char* kSavePortsFailed = "Failed to save switch ports to server.";
inline constexpr const char* kConfigReadOnly =
    "The configuration file cannot be saved: the file may be read only.";
inline constexpr const char* kDeviceGone = "Failed to modify this device because it isn't in Mapdesk.";
inline constexpr const char* kSystemBusy = "You cannot modify device now because the system is busy.";
inline constexpr const char* kParseFailed =
    "Failed to add configuration file due to parsing configuration file error.";
// A name the configuration text cannot carry (it is one word there).
inline constexpr const char* kInterfaceNameHasSpace =
    "The interface name \"%s\" cannot include the space character.";
inline constexpr const char* kSettingNotSaved = "The access settings of %s could not be saved.";

// Messages of the lists.
inline constexpr const char* kInterfaceExists = "The interface name or IP address already exists.";
inline constexpr const char* kAskDelete = "Are you sure you want to delete selected items?";

// Messages of the SNMP query.
inline constexpr const char* kSnmpFailed = "Failed to get device information via SNMP.";

// "New SNMPv3 Credential...": the dialog that enters one SNMPv3 credential.
inline constexpr unsigned IDD_GD_SNMPV3 = 6900;
inline constexpr unsigned IDC_V3_ALIAS = 6901;
inline constexpr unsigned IDC_V3_USER = 6902;
inline constexpr unsigned IDC_V3_LEVEL = 6903;
inline constexpr unsigned IDC_V3_AUTH_PROTOCOL = 6904;
inline constexpr unsigned IDC_V3_AUTH_PASSWORD = 6905;
inline constexpr unsigned IDC_V3_AUTH_CONFIRM = 6906;
inline constexpr unsigned IDC_V3_PRIV_PROTOCOL = 6907;
inline constexpr unsigned IDC_V3_PRIV_PASSWORD = 6908;
inline constexpr unsigned IDC_V3_PRIV_CONFIRM = 6909;
inline constexpr unsigned IDC_V3_CONTEXT = 6910;

inline constexpr const char* kV3Caption = "New SNMPv3 Credential";
inline constexpr const char* kV3AliasLabel = "Alias:";
inline constexpr const char* kV3UserLabel = "User Name:";
inline constexpr const char* kV3LevelLabel = "Security Level:";
inline constexpr const char* kV3AuthProtocolLabel = "Authentication Protocol:";
inline constexpr const char* kV3AuthPasswordLabel = "Authentication Password:";
inline constexpr const char* kV3AuthConfirmLabel = "Confirm Authentication Password:";
inline constexpr const char* kV3PrivProtocolLabel = "Privacy Protocol:";
inline constexpr const char* kV3PrivPasswordLabel = "Privacy Password:";
inline constexpr const char* kV3PrivConfirmLabel = "Confirm Privacy Password:";
inline constexpr const char* kV3ContextLabel = "Context:";
inline constexpr const char* kV3Levels[] = {"noAuthNoPriv", "authNoPriv", "authPriv"};
inline constexpr const char* kV3AuthProtocols[] = {"MD5", "SHA"};
inline constexpr const char* kV3PrivProtocols[] = {"DES", "AES"};

inline constexpr const char* kV3EnterUser = "Please enter the SNMPv3 user name.";
inline constexpr const char* kV3ChooseLevel = "Please choose the security level.";
inline constexpr const char* kV3AuthTooShort = "The authentication password must have at least 8 characters.";
inline constexpr const char* kV3AuthMismatch = "The authentication passwords do not match.";
inline constexpr const char* kV3PrivTooShort = "The privacy password must have at least 8 characters.";
inline constexpr const char* kV3PrivMismatch = "The privacy passwords do not match.";

} // namespace devicedata::generic
