import pylib_init
def QVMain(dev:CDevice):
    '''
    <qvroot>
      <inputs>
        <input name="dev" desc="The device whose configuration is read" />
      </inputs>
      <info>
        <description>Reads the configuration of a device, writes its size and hostname line to the run log and puts a note on the device.</description>
        <creator>Mapdesk</creator>
        <tag>sample</tag>
      </info>
    </qvroot>
    '''
    config = dev.GetConfig() or ''
    lines = config.splitlines()
    hostname = next((l.strip() for l in lines if l.strip().startswith('hostname')), '')
    if not lines:
        WriteSumLog('%s: no configuration in the workspace' % dev.GetName(), 1)  # a warning
    else:
        WriteSumLog('%s: %d configuration lines%s' % (dev.GetName(), len(lines),
                                                      ', ' + hostname if hostname else ''))
    dev.WriteNote('%d configuration lines' % len(lines))
    return len(lines)
