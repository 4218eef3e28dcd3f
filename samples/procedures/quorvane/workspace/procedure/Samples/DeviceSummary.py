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
    WriteLog('%s: %s %s, management address %s' % (dev.GetName(), dev.GetVendor(), dev.GetModel(),
                                                   dev.GetManageIP() or '-'))
    interfaces = dev.GetInterfaces()
    for intf in interfaces:
        WriteLog('  %s %s' % (intf.GetName(), intf.GetIP() or '-'))
    return len(interfaces)
