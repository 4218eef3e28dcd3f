import pylib_init
def QVMain(dev:CDevice):
    '''
    <qvroot>
      <inputs>
        <input name="dev" desc="The device to describe" />
      </inputs>
      <info>
        <description>Writes the vendor, model, management address and interfaces of a device.</description>
        <creator>Mapdesk</creator>
        <tag>sample</tag>
      </info>
    </qvroot>
    '''
    interfaces = dev.GetInterfaces()
    # The finding goes to the summary; the interface list is the detail.
    WriteSumLog('%s: %s %s, management address %s, %d interface(s)' % (
        dev.GetName(), dev.GetVendor(), dev.GetModel(), dev.GetManageIP() or '-', len(interfaces)))
    for intf in interfaces:
        WriteLog('  %s %s' % (intf.GetName(), intf.GetIP() or '-'))
    return len(interfaces)
